// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CardSink.h"

#include <QPointer>
#include <QQuickWindow>

#include <deque>
#include <functional>
#include <optional>

class QTimer;

// Shows notifications one at a time in the QML card "notification", loaded at the first one. The newest
// one replaces the card on screen; repeats of a shown or waiting text merge into one card with a
// count; a few older ones wait behind, newest first.
class AppNotificationSender : public CardSink
{
    Q_OBJECT

public:
    // Where the card comes from: `card(true)` loads it at need, `card(false)` only if it has
    // loaded; null when there is none.
    using CardSource = std::function<QQuickWindow*(bool load)>;

    explicit AppNotificationSender(CardSource cardSource, QObject* parent = nullptr);

    bool sendNotification(const Notification& notification) override;

    // Longest message handed to the card, and most cards kept waiting besides the one shown.
    static constexpr int MaxMessageLength = 300;
    static constexpr int MaxWaiting = 5;

private slots:
    void processQueue();
    void closeNotification();
    void onActionClicked();
    void onNotificationClosed();
    // The card stays while the pointer rests on it, and gets its full time again after.
    void onHoveredChanged();

private:
    struct Entry
    {
        Notification notification;
        int count = 1;
    };

    static QString shownMessage(const Entry& entry);
    // The card's "kind" property.
    static QString kindName(Notification::Kind kind);
    // The card, loaded at the first need and connected once; null when it cannot load.
    QQuickWindow* card(bool load);

    // Waiting records, oldest first; the newest is shown next.
    std::deque<Entry> m_waiting;
    // The record on screen, if any.
    std::optional<Entry> m_current;
    QTimer* m_queueTimer;
    QTimer* m_closeTimer;
    CardSource m_cardSource;
    QPointer<QQuickWindow> m_connectedCard;
};
