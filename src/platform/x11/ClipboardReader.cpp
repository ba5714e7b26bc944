#include "ClipboardReader.h"

#include "WaylandClipboard.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QTextCodec>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include <poll.h>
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
    xcb_connection_t* connection = nullptr;
    // Connected at the first read: a start that reads nothing needs nothing.
    bool connectionTried = false;
    xcb_window_t window = XCB_WINDOW_NONE;
    int timeoutMs = DefaultTimeoutMs;

    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t textPlainUtf8 = XCB_ATOM_NONE;
    xcb_atom_t textPlain = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t secretHint = XCB_ATOM_NONE;
    xcb_atom_t ownMarker = XCB_ATOM_NONE;
    // Where owners put their answers, on this reader's window.
    xcb_atom_t property = XCB_ATOM_NONE;

    ~Private()
    {
        if (connection) {
            xcb_disconnect(connection);
        }
    }

    void connect();
    // Asks the owner for `target` and reads at most `maxBytes` of its answer. Nothing when the
    // owner refuses, does not answer in time, or there is none.
    std::optional<Reply> convert(xcb_atom_t target, quint32 maxBytes);
    bool waitForAnswer(xcb_atom_t target, xcb_atom_t* property);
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
    window = xcb_generate_id(candidate);
    xcb_create_window(candidate,
                      XCB_COPY_FROM_PARENT,
                      window,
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
    connection = candidate;
}

bool ClipboardReader::Private::waitForAnswer(xcb_atom_t target, xcb_atom_t* answer)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            const bool ours = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == window
                && notify->selection == clipboard && notify->target == target;
            if (ours) {
                *answer = notify->property;
            }
            std::free(event);
            if (ours) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection)) {
            return false;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            qWarning() << "The clipboard's owner did not answer within" << timeoutMs << "ms";
            return false;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(remaining));
    }
}

std::optional<Reply> ClipboardReader::Private::convert(xcb_atom_t target, quint32 maxBytes)
{
    xcb_convert_selection(connection, window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    xcb_atom_t answer = XCB_ATOM_NONE;
    if (!waitForAnswer(target, &answer) || answer == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const quint32 longs = maxBytes / 4 + 1;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs), nullptr);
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
        xcb_delete_property(connection, window, property);
    }
    std::free(reply);
    return result;
}

ClipboardReader::ClipboardReader()
    : d(std::make_unique<Private>())
{ }

ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::setTimeout(int milliseconds)
{
    d->timeoutMs = milliseconds;
}

std::optional<ClipboardReader::Content> ClipboardReader::read(int maxLength)
{
    // This process would have to answer its own request, which its event loop cannot do meanwhile.
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        return std::nullopt;
    }
    if (!d->connectionTried) {
        d->connect();
    }
    if (!d->connection || xcb_connection_has_error(d->connection)) {
        return std::nullopt;
    }

    Content content;
    const std::optional<Reply> targets = d->convert(d->targets, 64 * 1024);
    QVector<xcb_atom_t> offered;
    if (targets && targets->format == 32) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets->value.constData());
        offered = QVector<xcb_atom_t>(atoms, atoms + targets->value.size() / 4);
    }
    // The application's own Wayland write, handed on to Xwayland: asking for it would wait on
    // this very thread.
    if (offered.contains(d->ownMarker)) {
        content.own = true;
        return content;
    }
    if (offered.contains(d->secretHint)) {
        const std::optional<Reply> hint = d->convert(d->secretHint, 64);
        if (hint && hint->value == "secret") {
            content.secret = true;
            return content;
        }
    }

    // UTF-8 first, as Qt asks; a Latin-1 STRING when that is all there is.
    xcb_atom_t target = XCB_ATOM_NONE;
    for (const xcb_atom_t candidate : {d->utf8String, d->textPlainUtf8, xcb_atom_t(XCB_ATOM_STRING), d->textPlain}) {
        if (offered.contains(candidate)) {
            target = candidate;
            break;
        }
    }
    if (target == XCB_ATOM_NONE) {
        return content;
    }
    // A UTF-16 code unit takes at most three bytes of UTF-8.
    const std::optional<Reply> text = d->convert(target, 3 * static_cast<quint32>(maxLength));
    if (text && (text->cut || text->type == d->incr)) {
        content.tooLong = true;
        return content;
    }
    if (!text || text->format != 8) {
        return content;
    }
    // Some owners end the text as a C string does.
    QByteArray bytes = text->value;
    if (bytes.endsWith('\0')) {
        bytes.chop(1);
    }
    // Decoding would end the text at a NUL or put U+FFFD for what is not UTF-8: not the owner's text.
    if (bytes.contains('\0')) {
        content.notText = true;
        return content;
    }
    if (target == XCB_ATOM_STRING) {
        content.text = QString::fromLatin1(bytes);
    } else {
        QTextCodec::ConverterState state;
        content.text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            content.text.clear();
            content.notText = true;
            return content;
        }
    }
    if (content.text.size() > maxLength) {
        content.text.clear();
        content.tooLong = true;
    }
    return content;
}
