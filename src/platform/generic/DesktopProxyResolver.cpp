// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopProxyResolver.h"

DesktopProxyResolver* DesktopProxyResolver::create(QObject*)
{
    // Qt's reading of the system's setting covers it where there is no portal.
    return nullptr;
}
