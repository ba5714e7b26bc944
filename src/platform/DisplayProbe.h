// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why this session cannot show windows, found before the application object is built: Qt aborts
// when its platform cannot start. Empty when windows can be shown or Qt is left to judge. The
// arguments count because "-platform NAME" chooses the platform as QT_QPA_PLATFORM does.
QString graphicalSessionProblem(int argc, char** argv);

// On X11, the end of the session (the X server gone) ends the application in order: Qt's platform
// plugin and Xlib answer a lost connection with exit(1), which session managers and user units
// record as a failure; from here on such an exit says that the session ended, with status 0. Call
// once the application object exists, with `false` before it goes.
void followDisplaySessionEnd(bool follow);
