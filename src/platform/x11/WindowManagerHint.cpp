// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowManagerHint.h"

#include "XFixesSelection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The first window of a WINDOW property of `window`; XCB_WINDOW_NONE when it has none, or when the
// window does not exist.
xcb_window_t windowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t value = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return value;
}

} // namespace

WindowManagerHint::WindowManagerHint(const QByteArray& hint, bool supportedElsewhere, QObject* parent)
    : QObject(parent)
    , m_supported(supportedElsewhere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* connection = QX11Info::connection();
    m_hint = XFixesSelection::atom(connection, hint);
    m_netSupported = XFixesSelection::atom(connection, QByteArrayLiteral("_NET_SUPPORTED"));
    m_supportingCheck = XFixesSelection::atom(connection, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
    // Qt selects property changes on the root window for its own needs; its events come here too.
    QCoreApplication::eventDispatcher()->installNativeEventFilter(this);
    m_watching = true;
    m_supported = read();
}

WindowManagerHint::~WindowManagerHint()
{
    if (m_watching && QCoreApplication::eventDispatcher()) {
        QCoreApplication::eventDispatcher()->removeNativeEventFilter(this);
    }
}

bool WindowManagerHint::supported() const
{
    return m_supported;
}

void WindowManagerHint::refresh()
{
    if (!m_watching) {
        return;
    }
    const bool supported = read();
    if (supported != m_supported) {
        m_supported = supported;
        emit supportedChanged(m_supported);
    }
}

bool WindowManagerHint::read() const
{
    if (m_hint == XCB_ATOM_NONE || m_netSupported == XCB_ATOM_NONE || m_supportingCheck == XCB_ATOM_NONE) {
        return false;
    }
    xcb_connection_t* connection = QX11Info::connection();
    const auto root = static_cast<xcb_window_t>(QX11Info::appRootWindow());
    // A window manager that is gone may have left its list behind; its check window went with it.
    const xcb_window_t check = windowProperty(connection, root, m_supportingCheck);
    if (check == XCB_WINDOW_NONE || windowProperty(connection, check, m_supportingCheck) != check) {
        return false;
    }
    // Long lists are read in one go: a few hundred atoms at most.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, m_netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) {
            found = atoms[i] == m_hint;
        }
    }
    std::free(reply);
    return found;
}

bool WindowManagerHint::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == static_cast<xcb_window_t>(QX11Info::appRootWindow())
            && (notify->atom == m_netSupported || notify->atom == m_supportingCheck)) {
            refresh();
        }
    }
    return false;
}
