// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

// What the watchers of a selection's owner share: the selection's atom, the request for its owner
// changes, and picking those changes out of a connection's events.
namespace XFixesSelection {

// The atom of `name`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name);
// Asks for an event at every change of `selection`'s owner: a new owner, or the owner's window or
// client gone. XFixes must have been negotiated on the connection.
void watchOwner(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection);
// The event as an owner change of `selection`, or null when it is something else.
const xcb_xfixes_selection_notify_event_t*
ownerChange(const xcb_generic_event_t* event, std::uint8_t xfixesFirstEvent, xcb_atom_t selection);

} // namespace XFixesSelection
