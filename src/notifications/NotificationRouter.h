// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CardSink.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <map>

class DesktopNotifications;
class QTimer;
class Settings;

// Sends each notification where the user wants it: to the desktop's notification centre while one
// answers and the style is "desktop", else to Corvala's cards. A message the desktop did not take
// goes to a card. While the desktop holds notifications back (Do Not Disturb) or a full-screen window
// has the focus, cards hold back too: an error waits for the quiet to end, a success is dropped.
class NotificationRouter : public CardSink
{
    Q_OBJECT

public:
    // `settings` and `cards` must outlive it; `desktop` may be null where there is none.
    NotificationRouter(Settings* settings, DesktopNotifications* desktop, CardSink* cards, QObject* parent = nullptr);

    // Tells whether a full-screen window has the focus; none: never.
    void setFullScreenCheck(std::function<bool()> check);

    bool sendNotification(const Notification& notification) override;

    // Most errors kept waiting while the desktop is quiet.
    static constexpr int MaxHeld = 5;
    // How often a quiet desktop is looked at again while errors wait.
    static constexpr int QuietCheckMs = 3000;

public slots:
    // The quiet may have ended: the errors that waited show now.
    void releaseHeld();

private:
    bool quiet() const;
    void toCards(const Notification& notification);
    void onActionInvoked(quint64 serial, const QString& key);

    Settings* m_settings;
    QPointer<DesktopNotifications> m_desktop;
    CardSink* m_cards;
    std::function<bool()> m_fullScreen;
    // Messages the desktop was given, by serial, until they are closed or replaced.
    std::map<quint64, Notification> m_sent;
    std::deque<Notification> m_held;
    QTimer* m_quietTimer;
};
