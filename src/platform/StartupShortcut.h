// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The platform's start-on-login shortcut, by the path of the executable it starts.
namespace StartupShortcut {

// Where the shortcut of the given executable lies in the user's Startup folder.
QString path(const QString& executablePath);
// Writes the shortcut; returns whether it was written.
bool create(const QString& shortcutPath, const QString& executablePath);
// Whether the shortcut there starts the program at log-in: it exists, and the desktop's own
// settings have not turned it off.
bool isEnabled(const QString& shortcutPath);
// Moves a shortcut an earlier version wrote under another name to `shortcutPath`, never leaving
// two; does nothing when there is none.
void moveEarlier(const QString& shortcutPath, const QString& executablePath);

} // namespace StartupShortcut
