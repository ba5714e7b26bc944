// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

DesktopNotifications* DesktopNotifications::create(QObject*)
{
    // No notification centre Corvala knows how to reach: its cards show everything.
    return nullptr;
}
