#pragma once

#include "LinkMonitor.h"

#include <QMetaObject>

// Examines the clipboard whenever it reports a change.
class EventBasedLinkMonitor : public LinkMonitor
{
    Q_OBJECT

public:
    using LinkMonitor::LinkMonitor;

    bool start() override;
    bool stop() override;

private:
    QMetaObject::Connection m_connection;
};
