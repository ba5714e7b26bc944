#pragma once

#include "NotificationSender.h"

#include <deque>

class QTimer;

// Shows notifications one at a time in the QML popup "notification" of the main window.
class AppNotificationSender : public NotificationSender
{
    Q_OBJECT

public:
    explicit AppNotificationSender(QObject* parent = nullptr);

    bool sendNotification(const Notification& notification) override;

private slots:
    void processQueue();
    void closeNotification();
    void onActionClicked();
    void onNotificationClosed();

private:
    // A deque keeps the front record in place while records are appended behind it.
    std::deque<Notification> m_queue;
    // The record on screen, always the front of the queue; null when none is shown.
    Notification* m_current = nullptr;
    QTimer* m_queueTimer;
    QTimer* m_closeTimer;
};
