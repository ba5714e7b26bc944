#include "AppNotificationSender.h"

#include "App.h"
#include "AppContext.h"

#include <QDebug>
#include <QQuickWindow>
#include <QTimer>

namespace {

const int ShowNextDelayMs = 150;
const int ShowDurationMs = 5000;

// Looked up at every use: the popup belongs to the loaded document, which may change.
QQuickWindow* popup()
{
    AppContext* context = App::context();
    return context ? context->notificationPopup() : nullptr;
}

} // namespace

AppNotificationSender::AppNotificationSender(QObject* parent)
    : NotificationSender(parent)
    , m_queueTimer(new QTimer(this))
    , m_closeTimer(new QTimer(this))
{
    m_queueTimer->setObjectName(QStringLiteral("queueTimer"));
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &AppNotificationSender::closeNotification);
    m_queueTimer->setSingleShot(true);
    connect(m_queueTimer, &QTimer::timeout, this, &AppNotificationSender::processQueue);

    // The popup is QML: its signals are known by name only.
    if (QQuickWindow* window = popup()) {
        if (connect(window, SIGNAL(actionClicked()), this, SLOT(onActionClicked()))) {
            connect(window, SIGNAL(closeClicked()), this, SLOT(onNotificationClosed()));
        }
    }
}

bool AppNotificationSender::sendNotification(const Notification& notification)
{
    qDebug() << "sendNotification";
    m_queue.push_back(notification);
    if (!m_queueTimer->isActive()) {
        m_queueTimer->start(0);
    }
    return true;
}

void AppNotificationSender::processQueue()
{
    qDebug() << "processQueue";
    if (m_queue.empty()) {
        return;
    }
    m_current = &m_queue.front();
    if (QQuickWindow* window = popup()) {
        QMetaObject::invokeMethod(window,
                                  "open",
                                  Qt::AutoConnection,
                                  Q_ARG(QVariant, m_current->message),
                                  Q_ARG(QVariant, m_current->actionText));
    }
    m_closeTimer->start(ShowDurationMs);
}

void AppNotificationSender::closeNotification()
{
    qDebug() << "closeNotification";
    if (QQuickWindow* window = popup()) {
        QMetaObject::invokeMethod(window, "close", Qt::AutoConnection);
    }
    onNotificationClosed();
}

void AppNotificationSender::onActionClicked()
{
    qDebug() << "onActionClicked";
    if (m_current && m_current->action) {
        m_current->action();
    }
    onNotificationClosed();
}

void AppNotificationSender::onNotificationClosed()
{
    qDebug() << "onNotificationClosed";
    m_closeTimer->stop();
    if (m_current) {
        m_current = nullptr;
        m_queue.pop_front();
    }
    if (!m_queue.empty()) {
        m_queueTimer->start(ShowNextDelayMs);
    }
}
