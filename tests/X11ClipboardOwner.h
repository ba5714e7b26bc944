// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>
#include <thread>

#include <xcb/xcb.h>

// Another application holding the clipboard: it answers requests for its formats from a connection
// and a thread of its own, since a reader under test blocks this process's main thread while it
// waits for the answer.
class X11ClipboardOwner
{
public:
    enum class Answer {
        Data,
        // Announces a transfer in parts, as owners do for large data.
        InParts,
        Never,
        // Answers with the list of formats, and never a request for a format.
        OnlyTargets,
        // Keeps the requests until release(), as a busy owner does, then answers them in order.
        Held,
    };

    // `formats`: each format's name and data, in the order they are offered.
    explicit X11ClipboardOwner(QList<QPair<QByteArray, QByteArray>> formats, Answer answer = Answer::Data);
    ~X11ClipboardOwner();

    X11ClipboardOwner(const X11ClipboardOwner&) = delete;
    X11ClipboardOwner& operator=(const X11ClipboardOwner&) = delete;

    // True once it owns the clipboard.
    bool owns() const { return m_owns; }
    // Requests received so far.
    int requests() const { return m_requests; }
    // Answers the held requests, and every later one at once.
    void release() { m_released = true; }
    // Answers that went to a window gone meanwhile: an owner with Xlib's default error handler
    // would have died of the first.
    int badWindows() const { return m_badWindows; }
    // Requests answered so far, each with its errors counted.
    int answered() const { return m_answered; }

private:
    xcb_atom_t atom(const QByteArray& name);
    void serve();
    void answer(const xcb_selection_request_event_t& request);

    QList<QPair<QByteArray, QByteArray>> m_formats;
    Answer m_answer;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    bool m_owns = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_badWindows{0};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};
