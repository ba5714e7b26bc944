// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompositingWatcher.h"

#include "SelectionWatcher.h"
#include "WindowManagerHint.h"

#include <QDebug>

CompositingWatcher::CompositingWatcher(QObject* parent)
    : QObject(parent)
    // A compositing manager owns _NET_WM_CM_S<screen> (EWMH). The desktops of Windows and macOS,
    // Wayland and the offscreen platform always compose windows with their transparency.
    , m_selection(new SelectionWatcher(QByteArrayLiteral("_NET_WM_CM_S"), true, this))
    // Whether a compositor draws shadows of its own shows nowhere in X11: xcompmgr -s and picom
    // with shadows shade every window's whole rectangle, margins included, xcompmgr -n and picom
    // without none, and their options are known to them alone. A window manager that lists
    // _GTK_FRAME_EXTENTS (Mutter, KWin, Xfwm4) leaves the named margins out of its shadows.
    // Elsewhere the shadows are the system's own.
    , m_frameExtents(new WindowManagerHint(QByteArrayLiteral("_GTK_FRAME_EXTENTS"), true, this))
{
    connect(m_selection, &SelectionWatcher::ownedChanged, this, [this](bool owned) {
        qInfo() << "Compositing manager running:" << owned;
        // A window manager that composites may have changed with it, or ended without a trace.
        m_frameExtents->refresh();
        emit runningChanged(owned);
    });
    connect(m_frameExtents, &WindowManagerHint::supportedChanged, this, [this](bool supported) {
        qInfo() << "Window manager honours frame extents:" << supported;
        emit frameExtentsHonouredChanged(supported);
    });
    qInfo() << "Compositing manager running:" << running() << "frame extents honoured:" << frameExtentsHonoured();
}

bool CompositingWatcher::running() const
{
    return m_selection->owned();
}

bool CompositingWatcher::frameExtentsHonoured() const
{
    return m_frameExtents->supported();
}
