#include "CompositingWatcher.h"

CompositingWatcher::CompositingWatcher(QObject* parent)
    : QObject(parent)
{
    // The desktops of Windows and macOS always compose windows with their transparency.
}

CompositingWatcher::~CompositingWatcher() = default;

bool CompositingWatcher::running() const
{
    return m_running;
}

bool CompositingWatcher::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}

void CompositingWatcher::setRunning(bool running)
{
    m_running = running;
}
