// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

// Reads the clipboard's text straight from its owner on a connection of its own. Qt's reading asks
// for the owner and the list of formats several times, each answer passing through its event
// thread, and looks up every image plugin for the list: most of the cost of a copy. The owner's
// answers arrive as events on that connection while the event loop goes on: an owner that never
// answers costs a timeout, not a frozen application. Where it cannot read this way (no X server, or
// this process owns the clipboard and would have to answer itself), it declines, and the caller
// reads through QClipboard.
class ClipboardReader
{
public:
    struct Content
    {
        // Marked by a password manager: the text is not asked for.
        bool secret = false;
        // Longer than asked for: the text is not kept.
        bool tooLong = false;
        // Offered by this application itself (a write of its own handed on by the compositor):
        // the text is not asked for.
        bool own = false;
        // Holds a NUL or bytes its encoding does not allow: no link, whatever it starts with; the
        // text is not kept, so nothing cut or mangled is ever sent or restored.
        bool notText = false;
        // Empty when the clipboard holds no text.
        QString text;
    };

    // Qt's own wait for an owner's answer.
    static constexpr int DefaultTimeoutMs = 5000;

    ClipboardReader();
    ~ClipboardReader();

    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    // Starts reading the text, if at most `maxLength` UTF-16 code units long, and hands it to
    // `done` later, from the event loop. False, and `done` is never called, when this reader cannot
    // read: the caller reads through QClipboard. A later read supersedes one still under way, whose
    // `done` is then never called. An owner that does not answer within the timeout counts as a
    // clipboard without text.
    bool read(int maxLength, std::function<void(const Content&)> done);
    void setTimeout(int milliseconds);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
