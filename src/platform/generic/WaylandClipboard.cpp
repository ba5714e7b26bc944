// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandClipboard.h"

// Without Wayland support the clipboard is watched through Qt alone.
struct WaylandClipboard::Private
{
};

const QStringList& WaylandClipboard::textTypes()
{
    // Static because a reference to it is returned; it stays empty.
    static const QStringList types;
    return types;
}

WaylandClipboard::WaylandClipboard(QObject* parent)
    : QObject(parent)
{ }

WaylandClipboard::~WaylandClipboard() = default;

bool WaylandClipboard::open()
{
    return false;
}

WaylandClipboard::Protocol WaylandClipboard::protocol() const
{
    return Protocol::None;
}

QStringList WaylandClipboard::globals() const
{
    return {};
}

void WaylandClipboard::read(int, std::function<void(const ClipboardReader::Content&)> done)
{
    // Answered with a default Content before read() returns, so that a caller waiting for done is
    // not left hanging; done must not be empty.
    done({});
}

void WaylandClipboard::setTimeout(int) { }

void WaylandClipboard::write(const QString&) { }

void WaylandClipboard::setMarksOwnWrites(bool) { }

void WaylandClipboard::mark() { }

bool WaylandClipboard::changedSinceMark() const
{
    // Since mark() records nothing, a change can never be ruled out.
    return true;
}
