// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QStringList>

#include <chrono>

class QDBusMessage;
class QDBusServiceWatcher;

// The org.freedesktop.Notifications service of the session bus. The server's signals count only
// from the unique name that owns the service; everything else on the bus could forge them.
class FreedesktopNotifications : public DesktopNotifications
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{3000};

    // Asks the server for its capabilities at once; until it has answered, nothing is available.
    explicit FreedesktopNotifications(const QDBusConnection& bus,
                                      std::chrono::milliseconds answerTimeout = DefaultAnswerTimeout,
                                      QObject* parent = nullptr);

    bool isAvailable() const override;
    bool hasActions() const override;
    bool isInhibited() const override;
    quint64 show(const Message& message) override;

    // Escapes text for a server that reads markup.
    static QString escaped(const QString& text);

private slots:
    // QtDBus delivers bus signals to slots named by their signature only.
    void onActionInvoked(uint id, const QString& key, const QDBusMessage& message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage& message);
    void onPropertiesChanged(const QString& interface,
                             const QVariantMap& changed,
                             const QStringList& invalidated,
                             const QDBusMessage& message);

private:
    void probe();
    void readInhibited();
    void setInhibited(bool inhibited);
    void forgetServer();

    QDBusConnection m_bus;
    int m_timeoutMs;
    QDBusServiceWatcher* m_watcher = nullptr;
    // The unique name that answered; signals from any other sender are ignored.
    QString m_owner;
    QStringList m_capabilities;
    bool m_inhibited = false;
    quint64 m_serial = 0;
    quint64 m_probeSerial = 0;
    // The server's id of the notification on screen, and the serial of its message.
    uint m_currentId = 0;
    quint64 m_currentSerial = 0;
    // What the next message replaces: none once the server closed the last one.
    uint m_replacedId = 0;
};
