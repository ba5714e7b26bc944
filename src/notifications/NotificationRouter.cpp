// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationRouter.h"

#include "DesktopNotifications.h"
#include "Settings.h"

#include <QDebug>
#include <QTimer>

namespace {

const QString DefaultAction = QStringLiteral("default");
const QString ButtonAction = QStringLiteral("action");
// Sent messages remembered for their actions; the desktop replaces older ones anyway.
const std::size_t MaxRemembered = 8;

DesktopNotifications::Message desktopMessage(const Notification& notification, bool withActions)
{
    DesktopNotifications::Message message;
    message.summary = notification.title;
    message.body = notification.message;
    message.link = notification.link;
    // An error stays until it is seen; a link shortened is news of the moment.
    switch (notification.kind) {
    case Notification::Kind::Error:
        message.urgency = DesktopNotifications::Urgency::Critical;
        break;
    case Notification::Kind::Success:
        // A link shortened is news of the moment; other news is kept as usual.
        message.urgency
            = notification.link.isEmpty() ? DesktopNotifications::Urgency::Normal : DesktopNotifications::Urgency::Low;
        break;
    case Notification::Kind::Information:
        message.urgency = DesktopNotifications::Urgency::Normal;
        break;
    }
    if (!notification.action) {
        return message;
    }
    if (!withActions) {
        // No buttons on this desktop: the words say where the action is instead.
        if (!notification.actionHint.isEmpty()) {
            message.body += QLatin1Char('\n') + notification.actionHint;
        }
        return message;
    }
    if (!notification.buttonOnly) {
        message.actions.append({DefaultAction, notification.actionText});
    }
    if (!notification.actionText.isEmpty()) {
        message.actions.append({ButtonAction, notification.actionText});
    }
    return message;
}

} // namespace

NotificationRouter::NotificationRouter(Settings* settings,
                                       DesktopNotifications* desktop,
                                       CardSink* cards,
                                       QObject* parent)
    : CardSink(parent)
    , m_settings(settings)
    , m_desktop(desktop)
    , m_cards(cards)
    , m_quietTimer(new QTimer(this))
{
    m_quietTimer->setInterval(QuietCheckMs);
    connect(m_quietTimer, &QTimer::timeout, this, &NotificationRouter::releaseHeld);
    if (!m_desktop) {
        return;
    }
    connect(m_desktop, &DesktopNotifications::inhibitedChanged, this, &NotificationRouter::releaseHeld);
    connect(m_desktop, &DesktopNotifications::failed, this, [this](quint64 serial) {
        const auto sent = m_sent.find(serial);
        if (sent == m_sent.end()) {
            return;
        }
        const Notification notification = sent->second;
        m_sent.erase(sent);
        qInfo() << "Notification shown as a card instead";
        toCards(notification);
    });
    connect(m_desktop, &DesktopNotifications::actionInvoked, this, &NotificationRouter::onActionInvoked);
    connect(m_desktop, &DesktopNotifications::closed, this, [this](quint64 serial) { m_sent.erase(serial); });
}

void NotificationRouter::setFullScreenCheck(std::function<bool()> check)
{
    m_fullScreen = std::move(check);
}

bool NotificationRouter::sendNotification(const Notification& notification)
{
    if (m_desktop && m_desktop->isAvailable()
        && m_settings->notificationStyle() == Settings::desktopNotificationStyle()) {
        // The desktop applies its own Do Not Disturb and keeps the message in its history.
        const quint64 serial = m_desktop->show(desktopMessage(notification, m_desktop->hasActions()));
        m_sent[serial] = notification;
        while (m_sent.size() > MaxRemembered) {
            m_sent.erase(m_sent.begin());
        }
        return true;
    }
    toCards(notification);
    return true;
}

bool NotificationRouter::quiet() const
{
    return (m_desktop && m_desktop->isInhibited()) || (m_fullScreen && m_fullScreen());
}

void NotificationRouter::toCards(const Notification& notification)
{
    if (!quiet()) {
        releaseHeld();
        m_cards->sendNotification(notification);
        return;
    }
    // The tray icon tells of the error meanwhile; a success would be old news afterwards.
    if (notification.kind != Notification::Kind::Error) {
        qInfo() << "Card left out while the desktop is quiet";
        return;
    }
    qInfo() << "Card waits while the desktop is quiet";
    m_held.push_back(notification);
    while (m_held.size() > std::size_t(MaxHeld)) {
        m_held.pop_front();
    }
    m_quietTimer->start();
}

void NotificationRouter::releaseHeld()
{
    if (m_held.empty()) {
        m_quietTimer->stop();
        return;
    }
    if (quiet()) {
        return;
    }
    m_quietTimer->stop();
    std::deque<Notification> held;
    held.swap(m_held);
    for (const Notification& notification : held) {
        m_cards->sendNotification(notification);
    }
}

void NotificationRouter::onActionInvoked(quint64 serial, const QString& key)
{
    const auto sent = m_sent.find(serial);
    if (sent == m_sent.end() || (key != DefaultAction && key != ButtonAction)) {
        return;
    }
    // As on the card: an action the user would not want by chance answers its button only.
    if (key == DefaultAction && sent->second.buttonOnly) {
        return;
    }
    // A copy: the action may send a notification that changes what is remembered.
    const std::function<void()> action = sent->second.action;
    m_sent.erase(sent);
    if (action) {
        action();
    }
}
