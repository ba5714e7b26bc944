// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

class QAction;
class Settings;
class SharedSettingsFactory;

// The tray icon's menu: the window, the master switch, shortening on demand, the last original
// link back, quitting. It only reports choices; the application context acts on them.
class TrayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TrayMenu(SharedSettingsFactory* settingsFactory, QWidget* parent = nullptr);

    // Whether there is an original link to put back.
    void setRestoreAvailable(bool available);

    QAction* switchAction() const { return m_switch; }
    QAction* restoreAction() const { return m_restore; }

signals:
    void openRequested();
    void shortenRequested();
    void restoreRequested();
    void quitRequested();

private:
    Settings* m_settings;
    QAction* m_open;
    QAction* m_switch;
    QAction* m_shorten;
    QAction* m_restore;
    QAction* m_quit;
};
