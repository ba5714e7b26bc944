// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionWatcher.h"

#include "XFixesSelection.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QX11Info>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

// On other platforms ownedElsewhere stays the answer for good. On X11 it is replaced by what the
// server says here, and nativeEventFilter keeps that up to date.
SelectionWatcher::SelectionWatcher(const QByteArray& prefix, bool ownedElsewhere, QObject* parent)
    : QObject(parent)
    , m_owned(ownedElsewhere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* connection = QX11Info::connection();
    // The screen number completes the name: "_NET_WM_CM_S" on screen 0 becomes "_NET_WM_CM_S0".
    const QByteArray name = prefix + QByteArray::number(QX11Info::appScreen());
    m_selection = XFixesSelection::atom(connection, name);
    // This reply belongs to xcb's cache and must not be freed, unlike the owner reply below.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (m_selection != XCB_ATOM_NONE && xfixes && xfixes->present) {
        // Qt has negotiated the XFixes version on this connection already.
        m_xfixesFirstEvent = xfixes->first_event;
        XFixesSelection::watchOwner(connection, static_cast<xcb_window_t>(QX11Info::appRootWindow()), m_selection);
        QCoreApplication::eventDispatcher()->installNativeEventFilter(this);
    } else {
        qWarning() << "Cannot follow the owner of a selection: the X server lacks XFixes" << name;
    }
    // Asked after the selection is watched, so no change falls between the two.
    bool owned = false;
    if (m_selection != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner
            = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    // Set without a signal, since nothing can be connected to this object yet.
    m_owned = owned;
}

SelectionWatcher::~SelectionWatcher()
{
    // A first event other than 0 marks that the filter was installed. The dispatcher can be gone
    // already when the application is shutting down.
    if (m_xfixesFirstEvent != 0 && QCoreApplication::eventDispatcher()) {
        QCoreApplication::eventDispatcher()->removeNativeEventFilter(this);
    }
}

bool SelectionWatcher::owned() const
{
    return m_owned;
}

bool SelectionWatcher::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* notify = XFixesSelection::ownerChange(
        static_cast<const xcb_generic_event_t*>(message), m_xfixesFirstEvent, m_selection);
    if (notify) {
        // An owner window that is destroyed, or whose client disconnects, is reported with another
        // subtype and counts as no owner.
        const bool owned
            = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_WINDOW_NONE;
        // One owner taking over from another leaves the value true, so nothing is emitted.
        if (owned != m_owned) {
            // Stored before the signal, so a slot that calls owned() gets the new value.
            m_owned = owned;
            emit ownedChanged(m_owned);
        }
    }
    // Qt follows other selections (the clipboard, the tray) through the same events.
    return false;
}
