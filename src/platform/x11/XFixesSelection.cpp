// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "XFixesSelection.h"

#include <cstdlib>

namespace XFixesSelection {

// Wraps the xcb calls for following who owns a selection. A watcher resolves the selection's name
// with atom(), subscribes with watchOwner(), then passes each event of the connection through
// ownerChange(). No state is kept here, so the caller holds the atom and the first XFixes event
// number between calls.
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void watchOwner(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection)
{
    xcb_xfixes_select_selection_input(connection,
                                      root,
                                      selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
}

const xcb_xfixes_selection_notify_event_t*
ownerChange(const xcb_generic_event_t* event, std::uint8_t xfixesFirstEvent, xcb_atom_t selection)
{
    // Extension events are numbered from a base the server assigns, hence the sum. The mask drops
    // the top bit, which only marks an event sent by another client.
    if ((event->response_type & 0x7f) != xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        return nullptr;
    }
    // This is a view into `event`, not a copy: it is valid only until the caller frees the event.
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    return notify->selection == selection ? notify : nullptr;
}

} // namespace XFixesSelection
