// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreedesktopNotifications.h"

#include "DesktopEntry.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QTimer>

namespace {

// Shows notifications through the session bus and reports what becomes of them. probe() asks the
// server for its capabilities; the sender of the answer becomes m_owner, and only then is the
// service available. show() numbers each message with a serial and sends it to that owner, and the
// server's own ids are mapped back to serials when its signals arrive. A change of the service's
// owner, or an unanswered message, goes through forgetServer(), which resets the shared state.
// Replies come asynchronously, so each is compared with the current owner or probe serial before
// it changes that state.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// KDE's server says so while Do Not Disturb is on; others have no such property.
const QString InhibitedProperty = QStringLiteral("Inhibited");

// The return type matters: QtDBus sends a uchar as a D-Bus byte, which is the type the urgency
// hint has, where an int would go out as a 32-bit integer.
uchar urgencyByte(DesktopNotifications::Urgency urgency)
{
    switch (urgency) {
    case DesktopNotifications::Urgency::Low:
        return 0;
    case DesktopNotifications::Urgency::Normal:
        break;
    case DesktopNotifications::Urgency::Critical:
        return 2;
    }
    return 1;
}

} // namespace

DesktopNotifications* DesktopNotifications::create(QObject* parent)
{
    return new FreedesktopNotifications(
        QDBusConnection::sessionBus(), FreedesktopNotifications::DefaultAnswerTimeout, parent);
}

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection& bus,
                                                   std::chrono::milliseconds answerTimeout,
                                                   QObject* parent)
    : DesktopNotifications(parent)
    , m_bus(bus)
    , m_timeoutMs(int(answerTimeout.count()))
{
    // With no bus m_owner stays empty for good, so show() reports failed() for every message.
    if (!m_bus.isConnected()) {
        qInfo() << "No session bus: notifications show as Corvala's cards";
        return;
    }
    // Any sender here: each slot checks that it is the server, whose unique name may change.
    m_bus.connect(QString(),
                  Path,
                  Interface,
                  QStringLiteral("ActionInvoked"),
                  this,
                  SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_bus.connect(QString(),
                  Path,
                  Interface,
                  QStringLiteral("NotificationClosed"),
                  this,
                  SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
    m_bus.connect(QString(),
                  Path,
                  PropertiesInterface,
                  QStringLiteral("PropertiesChanged"),
                  this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_watcher = new QDBusServiceWatcher(Service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher,
            &QDBusServiceWatcher::serviceOwnerChanged,
            this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // A server started on demand by probe() may have answered before this signal is
                // handled. It is then already known, and resetting would lose its state.
                if (!newOwner.isEmpty() && newOwner == m_owner) {
                    return;
                }
                // Read before forgetServer() clears the owner, so that listeners hear of a change
                // only when there was one.
                const bool wasAvailable = isAvailable();
                forgetServer();
                if (wasAvailable) {
                    emit availableChanged();
                }
                // An empty new owner means the service has left the bus. Probing then could make
                // the bus start it again, so the next owner is awaited instead.
                if (!newOwner.isEmpty()) {
                    probe();
                }
            });
    probe();
}

bool FreedesktopNotifications::isAvailable() const
{
    return !m_owner.isEmpty();
}

bool FreedesktopNotifications::hasActions() const
{
    return m_capabilities.contains(QStringLiteral("actions"));
}

bool FreedesktopNotifications::isInhibited() const
{
    return isAvailable() && m_inhibited;
}

QString FreedesktopNotifications::escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

void FreedesktopNotifications::probe()
{
    // Called on the well-known name: a server the bus starts on demand starts now.
    const QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    // Each probe takes a new number, and forgetServer() advances it as well. If probe 1 is pending
    // when the owner changes, the number goes to 2 and the new probe takes 3; the late answer to 1
    // is dropped.
    const quint64 probe = ++m_probeSerial;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, probe](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (probe != m_probeSerial) {
            return;
        }
        const QDBusPendingReply<QStringList> reply = *call;
        // m_owner stays empty here, and no retry is scheduled: the next probe comes with the next
        // owner change.
        if (reply.isError()) {
            qInfo() << "No desktop notification server answered; notifications show as Corvala's cards:"
                    << reply.error().name();
            return;
        }
        // The reply carries the server's unique name, not the well-known one that was called.
        // Signals carry the unique name too, which lets the slots compare the two.
        m_owner = reply.reply().service();
        m_capabilities = reply.value();
        qInfo() << "Desktop notifications through" << m_owner << "with" << m_capabilities;
        emit availableChanged();
        readInhibited();
    });
}

void FreedesktopNotifications::readInhibited()
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_owner, Path, PropertiesInterface, QStringLiteral("Get"));
    call << Interface << InhibitedProperty;
    // The owner is remembered with the call, so that an answer from a server since replaced does
    // not set the state of its successor.
    const QString owner = m_owner;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, owner](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A server without the property is never inhibited as far as Corvala can tell.
        if (owner == m_owner && !reply.isError()) {
            setInhibited(reply.value().variant().toBool());
        }
    });
}

void FreedesktopNotifications::setInhibited(bool inhibited)
{
    if (m_inhibited == inhibited) {
        return;
    }
    m_inhibited = inhibited;
    qInfo() << "Desktop notifications inhibited:" << inhibited;
    emit inhibitedChanged();
}

// Returns to the state before the first probe, but leaves availableChanged() to the caller. The
// owner is cleared before setInhibited(), so a listener to inhibitedChanged() already sees the
// service as unavailable. m_serial is kept, as serials must stay unique across servers.
void FreedesktopNotifications::forgetServer()
{
    ++m_probeSerial;
    m_owner.clear();
    m_capabilities.clear();
    m_currentId = 0;
    m_replacedId = 0;
    m_currentSerial = 0;
    setInhibited(false);
}

quint64 FreedesktopNotifications::show(const Message& message)
{
    const quint64 serial = ++m_serial;
    if (!isAvailable()) {
        // Deferred to the event loop: the caller has to receive the serial before it can recognise
        // it in failed().
        QTimer::singleShot(0, this, [this, serial] { emit failed(serial); });
        return serial;
    }
    const bool markup = m_capabilities.contains(QStringLiteral("body-markup"));
    // The text is escaped only for a server that parses markup: `a & b` is sent as `a &amp; b`
    // there, and unchanged to others, which would show the entity literally.
    QString body = markup ? escaped(message.body) : message.body;
    if (!message.link.isEmpty()) {
        body += QLatin1Char('\n');
        body += markup ? QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped(message.link)) : message.link;
    }
    QStringList actions;
    if (hasActions()) {
        // Notify takes a flat list in which each key is followed by its label, so two actions
        // become four strings.
        for (const auto& action : message.actions) {
            actions << action.first << action.second;
        }
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgencyByte(message.urgency)));
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntry::applicationId());
    QDBusMessage call = QDBusMessage::createMethodCall(m_owner, Path, Interface, QStringLiteral("Notify"));
    // The server's default time on screen, and its history, apply.
    call << QStringLiteral("Corvala") << m_replacedId << QStringLiteral("corvala") << message.summary << body << actions
         << hints << qint32(-1);
    const QString owner = m_owner;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial, owner](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            qWarning() << "The desktop's notification server did not take a notification:" << reply.error().name();
            // A server that does not answer in time is not asked again until it comes back.
            if (owner == m_owner && reply.error().type() == QDBusError::NoReply) {
                forgetServer();
                emit availableChanged();
            }
            emit failed(serial);
            return;
        }
        // Replies may arrive out of order, and the newest message wins: once serial 6 is recorded,
        // an answer for 5 no longer changes the ids, though shown(5) is still emitted.
        if (owner == m_owner && serial > m_currentSerial) {
            m_currentId = reply.value();
            m_replacedId = m_currentId;
            m_currentSerial = serial;
        }
        emit shown(serial);
    });
    return serial;
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& key, const QDBusMessage& message)
{
    // m_currentId is 0 while nothing has been shown, so an id of 0 must not match it. The server
    // also signals about other programs' notifications, which the last comparison filters out.
    if (m_owner.isEmpty() || message.service() != m_owner || id == 0 || id != m_currentId) {
        return;
    }
    emit actionInvoked(m_currentSerial, key);
}

void FreedesktopNotifications::onNotificationClosed(uint id, uint, const QDBusMessage& message)
{
    if (m_owner.isEmpty() || message.service() != m_owner || id == 0 || id != m_currentId) {
        return;
    }
    // Some servers tell of the click that closed it after the closing: the id stays known.
    m_replacedId = 0;
    emit closed(m_currentSerial);
}

void FreedesktopNotifications::onPropertiesChanged(const QString& interface,
                                                   const QVariantMap& changed,
                                                   const QStringList& invalidated,
                                                   const QDBusMessage& message)
{
    if (m_owner.isEmpty() || message.service() != m_owner || interface != Interface) {
        return;
    }
    // A server may send the new value or merely announce that the old one is stale; in the second
    // case it has to be fetched.
    if (changed.contains(InhibitedProperty)) {
        setInhibited(changed.value(InhibitedProperty).toBool());
    } else if (invalidated.contains(InhibitedProperty)) {
        readInhibited();
    }
}
