// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why this session cannot show windows, found before the application object is built: Qt aborts
// when its platform cannot start. Empty when windows can be shown or Qt is left to judge. The
// arguments count because "-platform NAME" chooses the platform as QT_QPA_PLATFORM does.
QString graphicalSessionProblem(int argc, char** argv);
