#include "TrayIcon.h"

#include "SelectionWatcher.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QMenu>
#include <QPointer>
#include <QTimer>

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

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The question Qt asks to choose between StatusNotifierItem and XEmbed.
bool statusNotifierHostRegistered()
{
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService,
                                                       QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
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
    m_statusNotifierItem = statusNotifierHostRegistered();
}

void TrayIcon::showInTray()
{
    setVisible(true);
    if (isSystemTrayAvailable()) {
        logShown();
        return;
    }
    // Links are still shortened meanwhile; the window opens once the icon is there.
    qWarning() << "No system tray is available; the icon shows when one appears";
    // Qt itself shows the XEmbed icon in a tray that takes the tray selection later; this only
    // notes it.
    auto* xembedTray = new SelectionWatcher(QByteArrayLiteral("_NET_SYSTEM_TRAY_S"), false, this);
    connect(xembedTray, &SelectionWatcher::ownedChanged, this, &TrayIcon::onSystemTrayWindowChanged);
    // A host may register with a watcher that is already there, or come with a watcher of its own.
    auto* watcher = new QDBusServiceWatcher(
        WatcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayIcon::onStatusNotifierHostChanged);
    QDBusConnection::sessionBus().connect(WatcherService,
                                          QStringLiteral("/StatusNotifierWatcher"),
                                          WatcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"),
                                          this,
                                          SLOT(onStatusNotifierHostChanged()));
}

void TrayIcon::onSystemTrayWindowChanged()
{
    if (isSystemTrayAvailable()) {
        logShown();
    }
}

void TrayIcon::onStatusNotifierHostChanged()
{
    if (m_shownLogged || !statusNotifierHostRegistered()) {
        return;
    }
    if (m_statusNotifierItem) {
        // Registered anew with the watcher that just came.
        setVisible(false);
        setVisible(true);
        logShown();
        return;
    }
    qInfo() << "A StatusNotifierItem host appeared; starting again to show the icon there";
    emit restartNeeded();
}

void TrayIcon::logShown()
{
    if (m_shownLogged) {
        return;
    }
    m_shownLogged = true;
    if (m_statusNotifierItem) {
        qInfo() << "Tray icon shown through StatusNotifierItem";
    } else {
        qInfo() << "Tray icon shown through XEmbed";
    }
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right click opens the menu, and only that.
    if (reason != QSystemTrayIcon::Context) {
        emit appActivated();
        return;
    }
    if (m_statusNotifierItem || !contextMenu()) {
        return;
    }
    // Qt opens the XEmbed menu on the press, and the main window, losing the activation to it,
    // hides later and takes the menu with it. The window goes first, then the menu opens again.
    emit menuOpening();
    const QPoint at = QCursor::pos();
    QPointer<QMenu> menu = contextMenu();
    QTimer::singleShot(0, this, [menu, at] {
        if (menu && !menu->isVisible()) {
            menu->popup(at);
        }
    });
}

void TrayIcon::onSettingsChanged()
{
    showState();
}

void TrayIcon::showState()
{
    const bool on = m_settings->shorteningEnabled();
    setIcon(on ? m_idleIcon : m_disabledIcon);
    const QString name = QCoreApplication::applicationName();
    setToolTip(on ? tr("%1 — shortening is on").arg(name) : tr("%1 — shortening is off").arg(name));
}
