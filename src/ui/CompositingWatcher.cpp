#include "CompositingWatcher.h"

#include "SelectionWatcher.h"

#include <QDebug>

CompositingWatcher::CompositingWatcher(QObject* parent)
    : QObject(parent)
    // A compositing manager owns _NET_WM_CM_S<screen> (EWMH). The desktops of Windows and macOS,
    // Wayland and the offscreen platform always compose windows with their transparency.
    , m_selection(new SelectionWatcher(QByteArrayLiteral("_NET_WM_CM_S"), true, this))
{
    connect(m_selection, &SelectionWatcher::ownedChanged, this, [this](bool owned) {
        qInfo() << "Compositing manager running:" << owned;
        emit runningChanged(owned);
    });
    qInfo() << "Compositing manager running:" << running();
}

bool CompositingWatcher::running() const
{
    return m_selection->owned();
}
