// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// What the options of one start ask for. Read before any application object exists, so --help and
// --version need no display; Qt's own options are recognised and left in place for Qt.
struct CommandLine
{
    enum class Action {
        // No option of Corvala's: start, or open the running instance's window as before.
        Start,
        Open,
        History,
        Settings,
        // A start at log-in: as Start, but no window opens unasked.
        Autostart,
        Shorten,
        Restore,
        Help,
        Version,
        // `argument` names an option that is neither Corvala's nor Qt's.
        UnknownOption,
        // `argument` names a second action after another one.
        TwoActions,
    };

    Action action = Action::Start;
    QByteArray argument;

    static CommandLine parse(int argc, const char* const* argv);
};
