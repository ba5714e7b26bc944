// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>

class QAction;
class Settings;
class SharedSettingsFactory;

// The tray icon's menu: the window, the master switch and a pause, shortening on demand, the last
// original link back, the latest short links to copy, the History and Settings screens, quitting.
// It only reports choices; the application context acts on them.
class TrayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TrayMenu(SharedSettingsFactory* settingsFactory, QWidget* parent = nullptr);

    // Whether there is an original link to put back.
    void setRestoreAvailable(bool available);
    // The newest short links, newest first; the menu lists at most RecentLinks of them.
    void setRecentLinks(const QStringList& links);
    static constexpr int RecentLinks = 5;

    QAction* switchAction() const { return m_switch; }
    QAction* restoreAction() const { return m_restore; }
    QAction* pauseAction() const { return m_pause; }

signals:
    void openRequested();
    void shortenRequested();
    void restoreRequested();
    void pauseRequested();
    // A recent short link was chosen: it goes on the clipboard as it is.
    void copyRequested(const QString& link);
    void historyRequested();
    void settingsRequested();
    void quitRequested();

private:
    Settings* m_settings;
    QAction* m_open;
    QAction* m_switch;
    QAction* m_shorten;
    QAction* m_restore;
    QAction* m_pause;
    // Stands before the recent links, which come and go with each opening.
    QAction* m_recentSection;
    QList<QAction*> m_recent;
    QAction* m_history;
    QAction* m_settingsScreen;
    QAction* m_quit;
};
