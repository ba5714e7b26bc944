// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullScreenFocus.h"

#include "XFixesSelection.h"

#include <QGuiApplication>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace FullScreenFocus {

// Takes two steps: the root window names the active window, then that window's list of states is
// searched for the full-screen atom. Each property read waits for the server, and whatever cannot
// be read yields false.
bool active()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_atom_t activeWindow = XFixesSelection::atom(connection, QByteArrayLiteral("_NET_ACTIVE_WINDOW"));
    const xcb_atom_t state = XFixesSelection::atom(connection, QByteArrayLiteral("_NET_WM_STATE"));
    const xcb_atom_t fullScreen = XFixesSelection::atom(connection, QByteArrayLiteral("_NET_WM_STATE_FULLSCREEN"));
    if (activeWindow == XCB_ATOM_NONE || state == XCB_ATOM_NONE || fullScreen == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, QX11Info::appRootWindow(), activeWindow, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    // A property that is not set comes back with format 0 and no value, so both checks are needed
    // before a window id is read from it.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    if (window == XCB_WINDOW_NONE) {
        return false;
    }
    // A window has few states; 32 are more than any window manager sets.
    reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool found = false;
    // If the window was destroyed between the two requests, there is no reply and the answer stays
    // false.
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: three states take 12, which gives a count of 3.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) {
            found = atoms[i] == fullScreen;
        }
    }
    std::free(reply);
    return found;
}

} // namespace FullScreenFocus
