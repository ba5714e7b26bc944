// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A user's copy in an X11 application: maps a window, makes it the active one, then takes the
// CLIPBOARD with the text given and serves it until another client takes it. Some compositors hand
// an X11 copy to Wayland clients only while an X11 window has the focus, so an unmapped owner is not
// enough there.
//
//   corvala-x11-focused-copy [--never-answer] TEXT
//   corvala-x11-focused-copy --paste
//
// Prints "focused" once the window has the input focus and "owner" once it holds the clipboard;
// exits 0 when another client takes the clipboard. With --never-answer it offers the text but
// leaves every request unanswered, as a hung application does. With --paste it pastes instead, as
// the focused window: prints the clipboard's UTF-8 text and exits 0, or exits 1 when there is none.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeDeleter
{
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bool neverAnswer = false;
    bool paste = false;
    const char* text = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--never-answer") == 0) {
            neverAnswer = true;
        } else if (std::strcmp(argv[i], "--paste") == 0) {
            paste = true;
            text = "";
        } else {
            text = argv[i];
        }
    }
    if (!text) {
        std::fprintf(stderr, "usage: %s [--never-answer] TEXT\n", argv[0]);
        return 2;
    }
    const std::string data(text);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;

    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t textAtom = atom(connection, "TEXT");
    const xcb_atom_t mimeText = atom(connection, "text/plain;charset=utf-8");
    const xcb_atom_t activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t stamp = atom(connection, "CORVALA_TEST_STAMP");
    const std::vector<xcb_atom_t> offered{targets, utf8, mimeText, textAtom, XCB_ATOM_STRING};

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[]
        = {screen->white_pixel,
           XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      window,
                      screen->root,
                      100,
                      100,
                      320,
                      200,
                      0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const char title[] = "Corvala focused copy";
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof(title) - 1, title);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    bool focused = false;
    bool owner = false;
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        const Reply<xcb_generic_event_t> event(raw);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            // Asks the window manager to activate the window, as a pager does, and sets the focus
            // directly for a manager that leaves it to the client.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = activeWindow;
            message.data.data32[0] = 2;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection,
                           0,
                           screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
            xcb_flush(connection);
            break;
        }
        case XCB_FOCUS_IN:
            if (!focused) {
                focused = true;
                say("focused");
                // The selection is taken with a real server time, which a property change gives.
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
                xcb_flush(connection);
            }
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (property->atom != stamp || owner || !focused) {
                break;
            }
            if (paste) {
                xcb_convert_selection(connection, window, clipboard, utf8, stamp, property->time);
                xcb_flush(connection);
                owner = true;
                break;
            }
            xcb_set_selection_owner(connection, window, clipboard, property->time);
            const Reply<xcb_get_selection_owner_reply_t> reply(
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr));
            if (!reply || reply->owner != window) {
                std::fprintf(stderr, "cannot take the clipboard\n");
                return 1;
            }
            owner = true;
            say("owner");
            break;
        }
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->property == XCB_ATOM_NONE) {
                return 1;
            }
            const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 1, window, stamp, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr));
            if (!reply) {
                return 1;
            }
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
            std::fwrite(bytes, 1, size_t(xcb_get_property_value_length(reply.get())), stdout);
            std::fflush(stdout);
            xcb_disconnect(connection);
            return 0;
        }
        case XCB_SELECTION_CLEAR:
            xcb_disconnect(connection);
            return 0;
        case XCB_SELECTION_REQUEST: {
            if (neverAnswer) {
                break;
            }
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            // Obsolete clients name no property: the target's name stands for it.
            const xcb_atom_t property = request->property != XCB_ATOM_NONE ? request->property : request->target;
            if (request->target == targets) {
                xcb_change_property(connection,
                                    XCB_PROP_MODE_REPLACE,
                                    request->requestor,
                                    property,
                                    XCB_ATOM_ATOM,
                                    32,
                                    static_cast<uint32_t>(offered.size()),
                                    offered.data());
                notify.property = property;
            } else if (request->target == utf8 || request->target == mimeText || request->target == textAtom
                       || request->target == XCB_ATOM_STRING) {
                const xcb_atom_t type = request->target == textAtom ? utf8 : request->target;
                xcb_change_property(connection,
                                    XCB_PROP_MODE_REPLACE,
                                    request->requestor,
                                    property,
                                    type,
                                    8,
                                    static_cast<uint32_t>(data.size()),
                                    data.data());
                notify.property = property;
            }
            xcb_send_event(
                connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
            xcb_flush(connection);
            break;
        }
        default:
            break;
        }
    }
    // The server went away (the compositor ended).
    xcb_disconnect(connection);
    return 1;
}
