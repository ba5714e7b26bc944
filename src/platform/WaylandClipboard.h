// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClipboardReader.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The regular selection of a Wayland session, through the data-control protocol that compositors
// offer to clipboard managers (ext_data_control_v1, else zwlr_data_control_v1), on a connection of
// its own beside Qt's. It sees copies made in any application while another window has the focus,
// and serves the application's own writes to every paste. Everything runs from the event loop:
// the connection and each transfer's pipe are watched by socket notifiers, and nothing waits.
// Where the session is not Wayland (or no data-control is offered) it stays unused.
class WaylandClipboard : public QObject
{
    Q_OBJECT

public:
    enum class Protocol {
        None,
        Ext,
        Wlr,
    };

    // Offered beside every write, so the own selection is known again without being read, also
    // where a compositor hands it on to Xwayland as an X11 target of the same name.
    static constexpr const char* OwnMimeType = "application/x-corvala-own";
    // Text types, most wanted first.
    static const QStringList& textTypes();

    explicit WaylandClipboard(QObject* parent = nullptr);
    ~WaylandClipboard() override;

    WaylandClipboard(const WaylandClipboard&) = delete;
    WaylandClipboard& operator=(const WaylandClipboard&) = delete;

    // Connects to the compositor WAYLAND_DISPLAY names; ready() follows once its globals are
    // known. False when there is no Wayland session (or no Wayland support in this build).
    bool open();
    // What the compositor offers; None until ready().
    Protocol protocol() const;
    // The interface names of the compositor's globals; empty until ready().
    QStringList globals() const;

    // Reads the selection's text, if at most `maxLength` UTF-16 code units long, and calls `done`
    // from the event loop (or at once when nothing has to be transferred). A later read replaces
    // one still under way, whose `done` is then never called. An owner that does not write within
    // the time limit counts as a selection without text.
    void read(int maxLength, std::function<void(const ClipboardReader::Content&)> done);
    void setTimeout(int milliseconds);
    // Makes `text` the selection, served to every paste until another copy replaces it.
    void write(const QString& text);
    // Off: writes carry no mark, and a marked selection counts as another client's. For programs
    // that stand in for another application, such as the benchmarks. On by default.
    void setMarksOwnWrites(bool marks);

    // From now on, selections of other clients count as changes.
    void mark();
    // True when another client set the selection since the last mark.
    bool changedSinceMark() const;

signals:
    // The compositor's globals are known and, with data-control, the current selection too.
    void ready();
    // Another client set the selection.
    void changed();
    // The compositor closed the connection or broke the protocol; nothing works from here on.
    void lost();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
