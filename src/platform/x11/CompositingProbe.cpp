/*
 * Tells, for the moment of the call only, whether windows are composed with transparency. Outside
 * X11 the answer is true at once; on X11 a short-lived connection of its own asks who owns the
 * compositing selection, and any failure counts as no.
 */
#include "CompositingProbe.h"

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

bool compositingManagerRunning()
{
    // Other platforms (Wayland, offscreen) always compose windows with their transparency.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return true;
    }
    // Filled in from the display name: ":0.1" gives 1, so the selection asked for is
    // _NET_WM_CM_S1.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        qWarning() << "Cannot connect to the X server to look for a compositing manager";
        // A failed xcb_connect still returns an object that has to be released.
        xcb_disconnect(connection);
        return false;
    }
    // A compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH).
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    bool running = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner
            = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        running = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(connection);
    qInfo() << "Compositing manager running:" << running;
    return running;
}
