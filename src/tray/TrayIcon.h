// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QSystemTrayIcon>

class QTimer;
class Settings;
class SharedSettingsFactory;

// The icon in the system tray: the blue badge while shortening is on, a grey struck-through one while
// it is off, and a tooltip that says which. Icon themes may replace both by name
// ("corvala-tray-on", "corvala-tray-off"); the bundled images stand in for them.
// After a failed shortening a red mark on the icon and the tooltip tell the error until the next
// success, cards or not; a request that takes longer than WorkingDelayMs shows an amber mark
// until it ends.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State { On, Off, Error, Working };
    Q_ENUM(State)

    static constexpr int WorkingDelayMs = 500;

    TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent);

    State state() const { return m_state; }

    // Shows the icon in the tray there is, or as soon as one appears.
    void showInTray();
    // Whether a tray shows the icon.
    bool inTray() const { return m_shownLogged; }
    // How to get a tray on the desktop named by XDG_CURRENT_DESKTOP (a colon-separated list).
    static QString noTrayAdvice(const QByteArray& currentDesktop);

signals:
    // Every activation but the right click, which opens the menu.
    void appActivated();
    // The XEmbed menu is opening: the main window should be out of its way.
    void menuOpening();
    // A StatusNotifierItem host appeared while the icon waits for an XEmbed tray, which Qt, having
    // chosen XEmbed for this process, cannot use: only a new start shows the icon there.
    void restartNeeded();
    // A tray took the icon.
    void shownInTray();
    void stateChanged(TrayIcon::State state);

public slots:
    // A shortening request left; the working mark shows if it is still under way after
    // WorkingDelayMs.
    void requestStarted();
    void requestEnded();
    // `heading` and `detail` are the words of the error's card.
    void showError(const QString& heading, const QString& detail);
    // A link was shortened: the error is over.
    void clearError();
    // Shortening is paused until `until` (a time as the user reads it); empty: not paused.
    void setPausedUntil(const QString& until);

private slots:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onSettingsChanged();
    void onSystemTrayWindowChanged();
    void onStatusNotifierHostChanged();

private:
    void showState();
    void logShown();

    // Qt shows the icon through StatusNotifierItem when a host is registered on the session bus at
    // its first tray icon, and through XEmbed otherwise, for the whole process.
    bool m_statusNotifierItem = false;
    bool m_shownLogged = false;

    QIcon m_idleIcon;
    QIcon m_disabledIcon;
    // The marked variants, drawn at the first need.
    QIcon m_errorIcon[2];
    QIcon m_workingIcon[2];
    Settings* m_settings;
    // Single shot, running only while a request is: an idle process never wakes for it.
    QTimer* m_workingTimer;
    bool m_working = false;
    // The tooltip of the error shown; empty: none.
    QString m_errorToolTip;
    QString m_pausedUntil;
    State m_state = State::On;
};
