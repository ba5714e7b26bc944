#pragma once

#include <QIcon>
#include <QSystemTrayIcon>

class Settings;
class SharedSettingsFactory;

// The icon in the system tray: the blue badge while shortening is on, a grey struck-through one while
// it is off, and a tooltip that says which. Icon themes may replace both by name
// ("corvala-tray-on", "corvala-tray-off"); the bundled images stand in for them.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent);

    // Shows the icon in the tray there is, or as soon as one appears.
    void showInTray();

signals:
    // Every activation but the right click, which opens the menu.
    void appActivated();
    // The XEmbed menu is opening: the main window should be out of its way.
    void menuOpening();
    // A StatusNotifierItem host appeared while the icon waits for an XEmbed tray, which Qt, having
    // chosen XEmbed for this process, cannot use: only a new start shows the icon there.
    void restartNeeded();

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
    Settings* m_settings;
};
