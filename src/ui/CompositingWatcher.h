// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class SelectionWatcher;
class WindowManagerHint;

// Whether a compositing manager draws the desktop, followed while the application runs: without
// one, the transparent parts of a window show black, so the windows draw no shadow and no rounded
// corners of their own. Compositors come and go (a desktop switches its effects off, one crashes).
class CompositingWatcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool frameExtentsHonoured READ frameExtentsHonoured NOTIFY frameExtentsHonouredChanged)

public:
    explicit CompositingWatcher(QObject* parent);

    bool running() const;
    // Whether the window manager leaves a window's margins named by _GTK_FRAME_EXTENTS out of the
    // shadow it may draw itself, so that a window may draw its own shadow there.
    bool frameExtentsHonoured() const;

signals:
    void runningChanged(bool running);
    void frameExtentsHonouredChanged(bool honoured);

private:
    SelectionWatcher* m_selection;
    WindowManagerHint* m_frameExtents;
};
