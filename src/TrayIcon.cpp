#include "TrayIcon.h"

#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QCoreApplication>

TrayIcon::TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_idleIcon(QStringLiteral(":/icon/win-idle.png"))
    , m_disabledIcon(QStringLiteral(":/icon/win-disabled.png"))
{
    setToolTip(tr("%1 %2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    m_settings = settingsFactory->create(this);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    connect(m_settings, &Settings::changed, this, &TrayIcon::onSettingsChanged);
    setIcon(m_settings->linkHammerEnabled() ? m_idleIcon : m_disabledIcon);
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right click opens the menu, and only that.
    if (reason != QSystemTrayIcon::Context) {
        emit appActivated();
    }
}

void TrayIcon::onSettingsChanged()
{
    setIcon(m_settings->linkHammerEnabled() ? m_idleIcon : m_disabledIcon);
}
