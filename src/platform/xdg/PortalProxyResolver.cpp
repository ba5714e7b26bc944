// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalProxyResolver.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QTimer>

namespace {

// Asks the desktop portal which proxies to use for an address and hands the list to a callback.
// Each lookup() is one D-Bus call whose watcher keeps the callback until the answer or the
// timeout. Any failure yields an empty list, and an error showing that the resolver does not exist
// also sets m_absent, after which lookups skip the bus.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ResolverInterface = QStringLiteral("org.freedesktop.portal.ProxyResolver");

} // namespace

DesktopProxyResolver* DesktopProxyResolver::create(QObject* parent)
{
    return new PortalProxyResolver(QDBusConnection::sessionBus(), PortalProxyResolver::DefaultAnswerTimeout, parent);
}

PortalProxyResolver::PortalProxyResolver(const QDBusConnection& bus,
                                         std::chrono::milliseconds answerTimeout,
                                         QObject* parent)
    : DesktopProxyResolver(parent)
    , m_bus(bus)
    , m_timeoutMs(int(answerTimeout.count()))
{ }

void PortalProxyResolver::lookup(const QString& address, std::function<void(const QStringList&)> done)
{
    if (m_absent || !m_bus.isConnected()) {
        // The callback runs from the event loop here too, so it is never called before lookup()
        // has returned.
        QTimer::singleShot(0, this, [done = std::move(done)] { done({}); });
        return;
    }
    QDBusMessage call
        = QDBusMessage::createMethodCall(PortalService, PortalPath, ResolverInterface, QStringLiteral("Lookup"));
    call << address;
    // The watcher is a child of the resolver: if the resolver is destroyed first, the pending
    // callback is dropped without being called.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher,
            &QDBusPendingCallWatcher::finished,
            this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    const QDBusError::ErrorType type = reply.error().type();
                    // No portal, or one without a resolver: direct from now on, as without a desktop.
                    if (type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface
                        || type == QDBusError::UnknownMethod || type == QDBusError::UnknownObject) {
                        // Several lookups may be pending when the first such error arrives; the
                        // check keeps the message to one.
                        if (!m_absent) {
                            qInfo() << "The desktop portal has no proxy resolver; connections go direct";
                        }
                        m_absent = true;
                    } else {
                        qWarning() << "The desktop portal did not say which proxy to use:" << reply.error().name();
                    }
                    done({});
                    return;
                }
                done(reply.value());
            });
}
