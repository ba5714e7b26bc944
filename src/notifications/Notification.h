// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// One notification as the user sees it; copying it copies the action too.
struct Notification
{
    // How the card looks: an error stands apart and is headed by what failed; information (nothing
    // went wrong, nothing was done) is neutral; a success is headed by the application's name.
    enum class Kind { Success, Information, Error };

    QString title;
    QString message;
    // A null or empty text means the notification has no button.
    QString actionText;
    std::function<void()> action;
    Kind kind = Kind::Success;
    // The link the event is about, shown on a line of its own; part of what makes two events the same.
    QString link{};
    // Only the button runs the action, not a click elsewhere on the card: for an action the user
    // would not want by chance.
    bool buttonOnly = false;
    // Where the desktop shows no buttons: the words that say how to reach the action instead.
    QString actionHint{};
};
