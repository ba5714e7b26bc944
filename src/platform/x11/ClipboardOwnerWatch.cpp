// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardOwnerWatch.h"

#include "XFixesSelection.h"

#include <QDebug>
#include <QGuiApplication>

#include <cstdlib>

// A connection of its own: its events are read here alone, in order with the replies, so after
// one round trip every change the server made before it has been seen.
struct ClipboardOwnerWatch::Private
{
    xcb_connection_t* connection = nullptr;
    // Connected at the first mark, when a link is first read: a start that reads none needs none.
    bool connectionTried = false;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    std::uint8_t xfixesFirstEvent = 0;
    bool changed = true;

    ~Private()
    {
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    void connect();

    // Reads the events that have come; true when the clipboard's owner changed among them.
    bool drain()
    {
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            seen = XFixesSelection::ownerChange(event, xfixesFirstEvent, clipboard) != nullptr || seen;
            std::free(event);
        }
        return seen;
    }
};

void ClipboardOwnerWatch::Private::connect()
{
    connectionTried = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* candidate = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(candidate)) {
        xcb_disconnect(candidate);
        qWarning() << "Cannot watch the clipboard's owner: no connection to the X server";
        return;
    }
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(candidate, &xcb_xfixes_id);
    xcb_xfixes_query_version_reply_t* version = xfixes && xfixes->present
        ? xcb_xfixes_query_version_reply(candidate, xcb_xfixes_query_version(candidate, 1, 0), nullptr)
        : nullptr;
    const xcb_atom_t atom = XFixesSelection::atom(candidate, QByteArrayLiteral("CLIPBOARD"));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(candidate)).data;
    if (version && atom != XCB_ATOM_NONE && screen) {
        connection = candidate;
        clipboard = atom;
        xfixesFirstEvent = xfixes->first_event;
        XFixesSelection::watchOwner(connection, screen->root, clipboard);
        xcb_flush(connection);
    } else {
        qWarning() << "Cannot watch the clipboard's owner: the X server lacks XFixes";
        xcb_disconnect(candidate);
    }
    std::free(version);
}

ClipboardOwnerWatch::ClipboardOwnerWatch()
    : d(std::make_unique<Private>())
{ }

ClipboardOwnerWatch::~ClipboardOwnerWatch() = default;

void ClipboardOwnerWatch::mark()
{
    if (!d->connectionTried) {
        d->connect();
    }
    if (d->connection) {
        d->drain();
        d->changed = false;
    }
}

bool ClipboardOwnerWatch::changedSinceMark()
{
    if (!d->connection || xcb_connection_has_error(d->connection)) {
        return true;
    }
    // Any request answers; the events it follows are read before its reply.
    std::free(xcb_get_input_focus_reply(d->connection, xcb_get_input_focus(d->connection), nullptr));
    if (d->drain()) {
        d->changed = true;
    }
    return d->changed;
}
