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

signals:
    // Every activation, whatever its kind.
    void appActivated();

private slots:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onSettingsChanged();

private:
    void showState();

    QIcon m_idleIcon;
    QIcon m_disabledIcon;
    Settings* m_settings;
};
