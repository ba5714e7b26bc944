// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardReader.h"

#include "WaylandClipboard.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextCodec>
#include <QTimer>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

#include <xcb/xcb.h>

namespace {

struct Reply
{
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    QByteArray value;
    // More than was asked for is there.
    bool cut = false;
};

} // namespace

struct ClipboardReader::Private
{
    enum class Step { Targets, Hint, Text };

    xcb_connection_t* connection = nullptr;
    // Connected at the first read: a start that reads nothing needs nothing.
    bool connectionTried = false;
    xcb_window_t root = XCB_WINDOW_NONE;
    int timeoutMs = DefaultTimeoutMs;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer deadline;

    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t secretHint = XCB_ATOM_NONE;
    xcb_atom_t ownMarker = XCB_ATOM_NONE;
    // Where owners put their answers, on the read's window.
    xcb_atom_t property = XCB_ATOM_NONE;

    // The read under way. Each read asks from a window of its own, so a late answer to one that
    // was superseded or gave up cannot pass for an answer to the next.
    std::function<void(const Content&)> done;
    xcb_window_t window = XCB_WINDOW_NONE;
    Step step = Step::Targets;
    xcb_atom_t target = XCB_ATOM_NONE;
    quint32 maxBytes = 0;
    int maxLength = 0;
    QVector<xcb_atom_t> offered;
    // Windows of superseded reads whose owner has not answered yet: destroyed under it, an owner
    // writing its answer would get an error that kills a program with Xlib's default handler.
    // Each goes at its answer or when its time is up.
    QVector<xcb_window_t> retired;

    ~Private()
    {
        notifier.reset();
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    void connect();
    void start(int length, std::function<void(const Content&)> then);
    // Drops the read under way: its `done` is never called.
    void abandon();
    void destroyWindow(xcb_window_t gone);
    // Asks the owner for `what`, of which at most `bytes` are read once it answers.
    void ask(Step next, xcb_atom_t what, quint32 bytes);
    // Handles what arrived on the connection.
    void dispatch();
    // The owner's answer, left in `answer` on the read's window.
    std::optional<Reply> fetch(xcb_atom_t answer);
    // Goes on from the step under way with its answer: nothing when the owner refused, did not
    // answer in time, or there is none.
    void advance(const std::optional<Reply>& reply);
    void askForText();
    void decodeText(const std::optional<Reply>& text);
    void finish(const Content& content);
};

void ClipboardReader::Private::connect()
{
    connectionTried = true;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    xcb_connection_t* candidate = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen
        = xcb_connection_has_error(candidate) ? nullptr : xcb_setup_roots_iterator(xcb_get_setup(candidate)).data;
    if (!screen) {
        xcb_disconnect(candidate);
        qWarning() << "Cannot read the clipboard directly: no connection to the X server";
        return;
    }
    const QByteArray names[] = {"CLIPBOARD",
                                "TARGETS",
                                "UTF8_STRING",
                                "text/plain;charset=utf-8",
                                "text/plain",
                                "INCR",
                                "x-kde-passwordManagerHint",
                                "_CORVALA_CLIPBOARD",
                                WaylandClipboard::OwnMimeType};
    xcb_atom_t* atoms[]
        = {&clipboard, &targets, &utf8String, &textPlainUtf8, &textPlain, &incr, &secretHint, &property, &ownMarker};
    // Asked all at once: one round trip, not one each.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        cookies[i] = xcb_intern_atom(candidate, 0, static_cast<uint16_t>(names[i].size()), names[i].constData());
    }
    bool answered = true;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(candidate, cookies[i], nullptr);
        *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        answered = answered && *atoms[i] != XCB_ATOM_NONE;
        std::free(reply);
    }
    if (!answered) {
        xcb_disconnect(candidate);
        qWarning() << "Cannot read the clipboard directly: the X server does not answer";
        return;
    }
    root = screen->root;
    connection = candidate;
    notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { dispatch(); });
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [this] {
        qWarning() << "The clipboard's owner did not answer within" << timeoutMs << "ms";
        // A password manager's mark offered and never told may hide a password: it counts as one.
        if (step == Step::Hint) {
            Content content;
            content.secret = true;
            finish(content);
            return;
        }
        advance(std::nullopt);
    });
}

void ClipboardReader::Private::start(int length, std::function<void(const Content&)> then)
{
    abandon();
    done = std::move(then);
    maxLength = length;
    offered.clear();
    window = xcb_generate_id(connection);
    xcb_create_window(connection,
                      XCB_COPY_FROM_PARENT,
                      window,
                      root,
                      0,
                      0,
                      1,
                      1,
                      0,
                      XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT,
                      0,
                      nullptr);
    ask(Step::Targets, targets, 64 * 1024);
}

void ClipboardReader::Private::abandon()
{
    const bool awaited = deadline.isActive();
    deadline.stop();
    done = nullptr;
    if (window == XCB_WINDOW_NONE) {
        return;
    }
    if (awaited) {
        // A late answer lands on this window, not in the next read's.
        const xcb_window_t kept = window;
        retired.append(kept);
        QTimer::singleShot(timeoutMs, &deadline, [this, kept] {
            if (retired.removeOne(kept)) {
                destroyWindow(kept);
            }
        });
    } else {
        destroyWindow(window);
    }
    window = XCB_WINDOW_NONE;
}

void ClipboardReader::Private::destroyWindow(xcb_window_t gone)
{
    xcb_destroy_window(connection, gone);
    xcb_flush(connection);
}

void ClipboardReader::Private::ask(Step next, xcb_atom_t what, quint32 bytes)
{
    step = next;
    target = what;
    maxBytes = bytes;
    xcb_convert_selection(connection, window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    deadline.start(timeoutMs);
}

void ClipboardReader::Private::dispatch()
{
    // Replies read by a call of this reader leave events queued that the descriptor no longer
    // announces: all are taken, before and after each answer is handled.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        const bool ours = done && (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == window
            && notify->selection == clipboard && notify->target == target;
        const xcb_atom_t answer = notify->property;
        const xcb_window_t requestor = notify->requestor;
        const bool late = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY && retired.removeOne(requestor);
        std::free(event);
        if (late) {
            // The owner is done with it.
            destroyWindow(requestor);
        }
        if (ours) {
            deadline.stop();
            advance(answer == XCB_ATOM_NONE ? std::nullopt : fetch(answer));
        }
    }
    if (done && xcb_connection_has_error(connection)) {
        qWarning() << "Cannot read the clipboard directly: the connection to the X server is lost";
        notifier->setEnabled(false);
        deadline.stop();
        window = XCB_WINDOW_NONE;
        finish(Content());
    }
}

std::optional<Reply> ClipboardReader::Private::fetch(xcb_atom_t answer)
{
    const quint32 longs = maxBytes / 4 + 1;
    // The X server answers this itself, at once: no owner is waited for.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, answer, XCB_GET_PROPERTY_TYPE_ANY, 0, longs), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    Reply result;
    result.type = reply->type;
    result.format = reply->format;
    const int length = xcb_get_property_value_length(reply);
    result.cut = reply->bytes_after > 0 || static_cast<quint32>(length) > maxBytes;
    result.value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
    // Deleting the answer tells the owner it was read; it leaves with the next request. A transfer
    // in parts (INCR), which only a text far longer than a link needs, is left unstarted: its
    // owner would begin at the deletion.
    if (result.type != incr) {
        xcb_delete_property(connection, window, answer);
    }
    std::free(reply);
    return result;
}

void ClipboardReader::Private::advance(const std::optional<Reply>& reply)
{
    switch (step) {
    case Step::Targets:
        if (reply && reply->format == 32) {
            const auto* atoms = reinterpret_cast<const xcb_atom_t*>(reply->value.constData());
            offered = QVector<xcb_atom_t>(atoms, atoms + reply->value.size() / 4);
        }
        // The application's own Wayland write, handed on to Xwayland: asking for it would wait on
        // this very process.
        if (offered.contains(ownMarker)) {
            Content content;
            content.own = true;
            finish(content);
            return;
        }
        if (offered.contains(secretHint)) {
            ask(Step::Hint, secretHint, 64);
            return;
        }
        askForText();
        return;
    case Step::Hint:
        if (reply && reply->value == "secret") {
            Content content;
            content.secret = true;
            finish(content);
            return;
        }
        askForText();
        return;
    case Step::Text:
        decodeText(reply);
        return;
    }
}

void ClipboardReader::Private::askForText()
{
    // UTF-8 first, as Qt asks; a Latin-1 STRING when that is all there is.
    for (const xcb_atom_t candidate : {utf8String, textPlainUtf8, xcb_atom_t(XCB_ATOM_STRING), textPlain}) {
        if (offered.contains(candidate)) {
            // A UTF-16 code unit takes at most three bytes of UTF-8.
            ask(Step::Text, candidate, 3 * static_cast<quint32>(maxLength));
            return;
        }
    }
    finish(Content());
}

void ClipboardReader::Private::decodeText(const std::optional<Reply>& text)
{
    Content content;
    if (text && (text->cut || text->type == incr)) {
        content.tooLong = true;
        finish(content);
        return;
    }
    if (!text || text->format != 8) {
        finish(content);
        return;
    }
    // Some owners end the text as a C string does.
    QByteArray bytes = text->value;
    if (bytes.endsWith('\0')) {
        bytes.chop(1);
    }
    // Decoding would end the text at a NUL or put U+FFFD for what is not UTF-8: not the owner's text.
    if (bytes.contains('\0')) {
        content.notText = true;
        finish(content);
        return;
    }
    if (target == XCB_ATOM_STRING) {
        content.text = QString::fromLatin1(bytes);
    } else {
        QTextCodec::ConverterState state;
        content.text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            content.text.clear();
            content.notText = true;
            finish(content);
            return;
        }
    }
    if (content.text.size() > maxLength) {
        content.text.clear();
        content.tooLong = true;
    }
    finish(content);
}

void ClipboardReader::Private::finish(const Content& content)
{
    // Taken first: `then` may start the next read.
    const std::function<void(const Content&)> then = std::move(done);
    abandon();
    then(content);
}

ClipboardReader::ClipboardReader()
    : d(std::make_unique<Private>())
{ }

ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::setTimeout(int milliseconds)
{
    d->timeoutMs = milliseconds;
}

bool ClipboardReader::read(int maxLength, std::function<void(const Content&)> done)
{
    // This process would have to answer its own request: QClipboard serves it from memory.
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        d->abandon();
        return false;
    }
    if (!d->connectionTried) {
        d->connect();
    }
    if (!d->connection || xcb_connection_has_error(d->connection)) {
        d->abandon();
        return false;
    }
    d->start(maxLength, std::move(done));
    return true;
}
