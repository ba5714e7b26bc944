#include "ClipboardOwnerWatch.h"

#include <QDebug>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

// A connection of its own: its events are read here alone, in order with the replies, so after
// one round trip every change the server made before it has been seen.
struct ClipboardOwnerWatch::Private
{
    xcb_connection_t* connection = nullptr;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    std::uint8_t xfixesFirstEvent = 0;
    bool changed = true;

    ~Private()
    {
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    // Reads the events that have come; true when the clipboard's owner changed among them.
    bool drain()
    {
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY
                && reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event)->selection == clipboard) {
                seen = true;
            }
            std::free(event);
        }
        return seen;
    }
};

ClipboardOwnerWatch::ClipboardOwnerWatch()
    : d(std::make_unique<Private>())
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qWarning() << "Cannot watch the clipboard's owner: no connection to the X server";
        return;
    }
    d->connection = connection;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    xcb_xfixes_query_version_reply_t* version = xfixes && xfixes->present
        ? xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 1, 0), nullptr)
        : nullptr;
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (version && atom && screen) {
        d->clipboard = atom->atom;
        d->xfixesFirstEvent = xfixes->first_event;
        xcb_xfixes_select_selection_input(connection,
                                          screen->root,
                                          d->clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
    } else {
        qWarning() << "Cannot watch the clipboard's owner: the X server lacks XFixes";
        xcb_disconnect(connection);
        d->connection = nullptr;
    }
    std::free(version);
    std::free(atom);
}

ClipboardOwnerWatch::~ClipboardOwnerWatch() = default;

void ClipboardOwnerWatch::mark()
{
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
