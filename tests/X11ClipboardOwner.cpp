// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11ClipboardOwner.h"

#include <QVector>

#include <cstdlib>

#include <poll.h>

X11ClipboardOwner::X11ClipboardOwner(QList<QPair<QByteArray, QByteArray>> formats, Answer answer)
    : m_formats(std::move(formats))
    , m_answer(answer)
    , m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection)) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection,
                      XCB_COPY_FROM_PARENT,
                      m_window,
                      screen->root,
                      0,
                      0,
                      1,
                      1,
                      0,
                      XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT,
                      0,
                      nullptr);
    m_clipboard = atom("CLIPBOARD");
    xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
    auto* owner
        = xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr);
    m_owns = owner && owner->owner == m_window;
    std::free(owner);
    m_thread = std::thread([this] { serve(); });
}

X11ClipboardOwner::~X11ClipboardOwner()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    xcb_disconnect(m_connection);
}

xcb_atom_t X11ClipboardOwner::atom(const QByteArray& name)
{
    auto* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

void X11ClipboardOwner::serve()
{
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    QVector<xcb_selection_request_event_t> held;
    while (!m_stop && !xcb_connection_has_error(m_connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                ++m_requests;
                held.append(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            }
            std::free(event);
        }
        if (m_answer != Answer::Never && (m_answer != Answer::Held || m_released)) {
            for (const xcb_selection_request_event_t& request : qAsConst(held)) {
                if (m_answer != Answer::OnlyTargets || request.target == atom("TARGETS")) {
                    answer(request);
                }
            }
            held.clear();
        }
        poll(&descriptor, 1, 20);
    }
}

void X11ClipboardOwner::answer(const xcb_selection_request_event_t& request)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_ATOM_NONE;
    // Checked, to learn of a requestor's window that is gone as Xlib's error handler would.
    QVector<xcb_void_cookie_t> changes;

    if (request.target == atom("TARGETS")) {
        QVector<xcb_atom_t> targets{request.target};
        for (const auto& format : qAsConst(m_formats)) {
            targets.append(atom(format.first));
        }
        changes.append(xcb_change_property_checked(m_connection,
                                                   XCB_PROP_MODE_REPLACE,
                                                   request.requestor,
                                                   request.property,
                                                   XCB_ATOM_ATOM,
                                                   32,
                                                   static_cast<uint32_t>(targets.size()),
                                                   targets.constData()));
        notify.property = request.property;
    }
    for (const auto& format : qAsConst(m_formats)) {
        if (request.target != atom(format.first)) {
            continue;
        }
        if (m_answer == Answer::InParts) {
            const uint32_t size = static_cast<uint32_t>(format.second.size());
            changes.append(xcb_change_property_checked(
                m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, atom("INCR"), 32, 1, &size));
        } else {
            changes.append(xcb_change_property_checked(m_connection,
                                                       XCB_PROP_MODE_REPLACE,
                                                       request.requestor,
                                                       request.property,
                                                       request.target,
                                                       8,
                                                       static_cast<uint32_t>(format.second.size()),
                                                       format.second.constData()));
        }
        notify.property = request.property;
    }
    changes.append(xcb_send_event_checked(
        m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify)));
    bool badWindow = false;
    for (const xcb_void_cookie_t& change : qAsConst(changes)) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, change)) {
            badWindow = badWindow || error->error_code == XCB_WINDOW;
            std::free(error);
        }
    }
    if (badWindow) {
        ++m_badWindows;
    }
    ++m_answered;
}
