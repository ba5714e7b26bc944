// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppNotificationSender.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace {

const int ShowNextDelayMs = 150;
const int ShowDurationMs = 5000;

} // namespace

AppNotificationSender::AppNotificationSender(CardSource cardSource, QObject* parent)
    : CardSink(parent)
    , m_queueTimer(new QTimer(this))
    , m_closeTimer(new QTimer(this))
    , m_cardSource(std::move(cardSource))
{
    m_queueTimer->setObjectName(QStringLiteral("queueTimer"));
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &AppNotificationSender::closeNotification);
    m_queueTimer->setSingleShot(true);
    connect(m_queueTimer, &QTimer::timeout, this, &AppNotificationSender::processQueue);
    // A card already loaded is heard from the start; otherwise it loads with the first record.
    card(false);
}

QQuickWindow* AppNotificationSender::card(bool load)
{
    QQuickWindow* window = m_cardSource ? m_cardSource(load) : nullptr;
    if (window && window != m_connectedCard) {
        m_connectedCard = window;
        // The card is QML: its signals are known by name only.
        if (connect(window, SIGNAL(actionClicked()), this, SLOT(onActionClicked()))) {
            connect(window, SIGNAL(closeClicked()), this, SLOT(onNotificationClosed()));
            connect(window, SIGNAL(hoveredChanged()), this, SLOT(onHoveredChanged()));
        }
    }
    return window;
}

QString AppNotificationSender::kindName(Notification::Kind kind)
{
    switch (kind) {
    case Notification::Kind::Error:
        return QStringLiteral("error");
    case Notification::Kind::Information:
        return QStringLiteral("information");
    case Notification::Kind::Success:
        break;
    }
    return QStringLiteral("success");
}

QString AppNotificationSender::shownMessage(const Entry& entry)
{
    if (entry.count == 1) {
        return entry.notification.message;
    }
    return tr("%1 (%2 times)").arg(entry.notification.message).arg(entry.count);
}

bool AppNotificationSender::sendNotification(const Notification& notification)
{
    qDebug() << "sendNotification";
    Entry entry{notification, 1};
    // A huge text (a whole reply in an error) would only stall the card's layout.
    QString& message = entry.notification.message;
    if (message.size() > MaxMessageLength) {
        message.truncate(MaxMessageLength - 1);
        message.append(QChar(0x2026));
    }

    // Only the same event again counts as a repeat: the same text about the same link.
    auto sameText = [&entry](const Entry& other) {
        return other.notification.title == entry.notification.title
            && other.notification.message == entry.notification.message
            && other.notification.link == entry.notification.link;
    };
    if (m_current && sameText(*m_current)) {
        // Shown again with the new count and a fresh countdown, as the newest event.
        ++m_current->count;
        m_current->notification = entry.notification;
        m_queueTimer->start(0);
        return true;
    }
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), sameText);
    if (waiting != m_waiting.end()) {
        entry.count = waiting->count + 1;
        m_waiting.erase(waiting);
    }
    m_waiting.push_back(std::move(entry));
    while (m_waiting.size() > MaxWaiting) {
        m_waiting.pop_front();
    }
    if (!m_queueTimer->isActive()) {
        m_queueTimer->start(0);
    }
    return true;
}

void AppNotificationSender::processQueue()
{
    qDebug() << "processQueue";
    if (!m_waiting.empty()) {
        // The card on screen, if any, is replaced and not shown again.
        m_current = std::move(m_waiting.back());
        m_waiting.pop_back();
    }
    if (!m_current) {
        return;
    }
    // The card's words, once, for whoever reads the log afterwards.
    qInfo() << "Card shown:" << shownMessage(*m_current) << m_current->notification.actionText;
    QQuickWindow* window = card(true);
    if (window) {
        // A success card is headed by the application's name; an error or a notice by its subject.
        const Notification::Kind kind = m_current->notification.kind;
        window->setProperty("heading",
                            kind == Notification::Kind::Success ? QCoreApplication::applicationName()
                                                                : m_current->notification.title);
        window->setProperty("kind", kindName(kind));
        window->setProperty("link", m_current->notification.link);
        window->setProperty("cardClickable", !m_current->notification.buttonOnly);
        // The card's own line, word for word as it has always read: people and tools look for it.
        qDebug().noquote() << "Opening notification: message=" << shownMessage(*m_current)
                           << " action text=" << m_current->notification.actionText;
        QMetaObject::invokeMethod(window,
                                  "open",
                                  Qt::AutoConnection,
                                  Q_ARG(QVariant, shownMessage(*m_current)),
                                  Q_ARG(QVariant, m_current->notification.actionText));
    }
    if (!window || !window->property("hovered").toBool()) {
        m_closeTimer->start(ShowDurationMs);
    }
}

void AppNotificationSender::closeNotification()
{
    qDebug() << "closeNotification";
    if (QQuickWindow* window = card(false)) {
        QMetaObject::invokeMethod(window, "close", Qt::AutoConnection);
    }
    onNotificationClosed();
}

void AppNotificationSender::onActionClicked()
{
    qDebug() << "onActionClicked";
    // A copy: the action may send a notification that changes the record on screen.
    const std::function<void()> action = m_current ? m_current->notification.action : nullptr;
    if (action) {
        action();
    }
    onNotificationClosed();
}

void AppNotificationSender::onHoveredChanged()
{
    QQuickWindow* window = card(false);
    if (!window || !m_current) {
        return;
    }
    if (window->property("hovered").toBool()) {
        m_closeTimer->stop();
    } else {
        m_closeTimer->start(ShowDurationMs);
    }
}

void AppNotificationSender::onNotificationClosed()
{
    qDebug() << "onNotificationClosed";
    m_closeTimer->stop();
    m_current.reset();
    if (!m_waiting.empty()) {
        m_queueTimer->start(ShowNextDelayMs);
    }
}
