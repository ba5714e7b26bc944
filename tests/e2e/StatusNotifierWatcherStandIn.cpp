#include "StatusNotifierWatcherStandIn.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

StatusNotifierWatcherStandIn::StatusNotifierWatcherStandIn(QObject* parent)
    : QObject(parent)
{ }

StatusNotifierWatcherStandIn::~StatusNotifierWatcherStandIn()
{
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
}

QString StatusNotifierWatcherStandIn::start(const QString& address)
{
    // A name of each watcher's own: QtDBus hands out a connection of a known name again, even one
    // that the watcher before has left.
    static int started = 0;
    m_connectionName = QStringLiteral("sni-watcher-standin-%1").arg(++started);
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        return QStringLiteral("cannot connect to the session bus: ") + bus.lastError().message();
    }
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"),
                            this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties)) {
        return QStringLiteral("cannot register the watcher object");
    }
    if (!bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        return QStringLiteral("cannot take the watcher's name: ") + bus.lastError().message();
    }
    emit StatusNotifierHostRegistered();
    return QString();
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierItem(const QString& service)
{
    // Items pass their bus name, or only their object path on their own connection.
    const QString item = service.startsWith(QLatin1Char('/')) ? message().service() + service : service;
    if (!m_items.contains(item)) {
        m_items.append(item);
        emit StatusNotifierItemRegistered(item);
    }
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierHost(const QString& service)
{
    Q_UNUSED(service)
    emit StatusNotifierHostRegistered();
}
