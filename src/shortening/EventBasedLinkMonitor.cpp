#include "EventBasedLinkMonitor.h"

#include "WaylandClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool EventBasedLinkMonitor::start()
{
    // Where the compositor tells of every copy, Xwayland's clipboard only echoes it: one watch.
    m_connections = {
        waylandClipboard()
            ? connect(waylandClipboard(), &WaylandClipboard::changed, this, &LinkMonitor::tryShortenClipboardAsync)
            : connect(
                QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LinkMonitor::tryShortenClipboardAsync),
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
