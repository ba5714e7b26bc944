#include "EventBasedLinkMonitor.h"

#include <QClipboard>
#include <QGuiApplication>

bool EventBasedLinkMonitor::start()
{
    m_connections = {
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LinkMonitor::tryShortenClipboardAsync),
        // The latest copy made while a request was under way is examined once it is over.
        connect(this, &LinkMonitor::requestEnded, this, &LinkMonitor::examineCopiesMadeDuringRequest),
    };
    return true;
}

bool EventBasedLinkMonitor::stop()
{
    bool disconnected = !m_connections.isEmpty();
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnected = disconnect(connection) && disconnected;
    }
    m_connections.clear();
    return disconnected;
}
