#pragma once

#include <QIcon>
#include <QSystemTrayIcon>

class Settings;
class SharedSettingsFactory;

// The icon in the system tray: white while shortening is on, dimmed while it is off.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent);

signals:
    // Every activation but the right click, which opens the menu.
    void appActivated();

private slots:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onSettingsChanged();

private:
    QIcon m_idleIcon;
    QIcon m_disabledIcon;
    Settings* m_settings;
};
