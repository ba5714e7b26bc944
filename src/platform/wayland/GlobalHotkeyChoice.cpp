// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlobalHotkey.h"

#include "PortalGlobalShortcut.h"
#include "X11GlobalHotkey.h"

GlobalHotkey* GlobalHotkey::create(bool waylandSession, QObject* parent)
{
    // Through XWayland a key grab hears nothing while a Wayland window has the focus: there only the
    // desktop can give a key to the whole session.
    if (waylandSession) {
        return new PortalGlobalShortcut(QDBusConnection::sessionBus(), parent);
    }
    return new X11GlobalHotkey(parent);
}
