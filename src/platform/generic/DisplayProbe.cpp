// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayProbe.h"

QString graphicalSessionProblem(int argc, char** argv)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    // The desktops of Windows and macOS always have a display.
    return QString();
}

void followDisplaySessionEnd(bool follow)
{
    // Only X11 ends its clients with a failure when the session ends.
    Q_UNUSED(follow)
}
