// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Keeps the start-on-login shortcut in the user's Startup folder; the file is the only state.
class AppStartupConfig : public QObject
{
    Q_OBJECT

public:
    explicit AppStartupConfig(QObject* parent);

    bool isStartOnLoginEnabled();
    // At start: a shortcut an earlier version wrote under another name goes under the current one.
    void moveEarlierShortcut();

public slots:
    void setStartOnLoginEnabled(bool enabled);

private:
    static QString shortcutPath();
};
