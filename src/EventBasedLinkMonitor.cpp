#include "EventBasedLinkMonitor.h"

#include <QClipboard>
#include <QGuiApplication>

bool EventBasedLinkMonitor::start()
{
    m_connection
        = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LinkMonitor::tryShortenClipboardAsync);
    return true;
}

bool EventBasedLinkMonitor::stop()
{
    return disconnect(m_connection);
}
