#include "TrayIcon.h"

#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QCoreApplication>

namespace {
// A named theme icon reaches StatusNotifierItem hosts by name, so they draw it at their own size;
// without one in the theme, the bundled images in the tray's usual sizes.
QIcon trayIcon(const QString& name)
{
    QIcon bundled;
    for (int size : {16, 22, 24, 32, 48}) {
        bundled.addFile(QStringLiteral(":/icon/%1-%2.png").arg(name).arg(size), QSize(size, size));
    }
    return QIcon::fromTheme(name, bundled);
}
} // namespace

TrayIcon::TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_idleIcon(trayIcon(QStringLiteral("corvala-tray-on")))
    , m_disabledIcon(trayIcon(QStringLiteral("corvala-tray-off")))
{
    m_settings = settingsFactory->create(this);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    connect(m_settings, &Settings::changed, this, &TrayIcon::onSettingsChanged);
    showState();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    Q_UNUSED(reason)
    emit appActivated();
}

void TrayIcon::onSettingsChanged()
{
    showState();
}

void TrayIcon::showState()
{
    const bool on = m_settings->linkHammerEnabled();
    setIcon(on ? m_idleIcon : m_disabledIcon);
    const QString name = QCoreApplication::applicationName();
    setToolTip(on ? tr("%1 — shortening is on").arg(name) : tr("%1 — shortening is off").arg(name));
}
