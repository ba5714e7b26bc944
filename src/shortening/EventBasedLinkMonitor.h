#pragma once

#include "LinkMonitor.h"

#include <QList>
#include <QMetaObject>

// Examines the clipboard whenever it reports a change, and when a request ends.
class EventBasedLinkMonitor : public LinkMonitor
{
    Q_OBJECT

public:
    using LinkMonitor::LinkMonitor;

    bool start() override;
    bool stop() override;

private:
    QList<QMetaObject::Connection> m_connections;
};
