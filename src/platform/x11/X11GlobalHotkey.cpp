// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11GlobalHotkey.h"

#include <QDebug>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Listens for Ctrl+Alt+V over a separate xcb connection. grab() opens it, finds the keycode that
// types "v", asks the server for one key grab per lock state on the root window, then hangs a
// socket notifier on the connection; the existence of that notifier is what isActive() reports.
// Key presses read from the socket end in activated(). release() undoes these steps, notifier
// first, and the destructor calls it.
const xcb_keysym_t KeysymV = 0x0076;
const uint16_t Modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// A grab matches the exact modifier state: CapsLock (Lock) and NumLock (usually Mod2) on or off
// must not make the key go unnoticed.
const uint16_t LockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
const uint8_t BadAccess = 10;

// The first key that types "v"; 0 when the keyboard has none.
xcb_keycode_t keycodeOfV(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // The protocol's lowest keycode is 8, so the largest count is 255 - 8 + 1 = 248 and the cast
    // to one byte loses nothing.
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<uint8_t>(count)), nullptr);
    if (!mapping) {
        return 0;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
        // The reply is a flat table with perKeycode symbols for each key, the first being the one
        // typed without modifiers. With first = 8 and perKeycode = 7, keycode 55 is i = 47, read
        // at index 329.
        if (perKeycode > 0 && keysyms[i * perKeycode] == KeysymV) {
            found = static_cast<xcb_keycode_t>(first + i);
        }
    }
    // keysyms points into this reply, so it can go only after the search.
    std::free(mapping);
    return found;
}

} // namespace

// A connection of its own: the grab's key events come to it alone, whatever Qt does with its own.
struct X11GlobalHotkey::Private
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_keycode_t keycode = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    void ungrab()
    {
        // Must cover the same masks as the loop in grab(): Ctrl+Alt is 4 | 8 = 12, and the lock
        // variants make it 12, 14, 28 and 30.
        for (const uint16_t variant : LockVariants) {
            xcb_ungrab_key(connection, keycode, root, Modifiers | variant);
        }
        xcb_flush(connection);
    }
};

X11GlobalHotkey::X11GlobalHotkey(QObject* parent)
    : GlobalHotkey(parent)
    , d(std::make_unique<Private>())
{ }

X11GlobalHotkey::~X11GlobalHotkey()
{
    release();
}

bool X11GlobalHotkey::isSupported() const
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool X11GlobalHotkey::isActive() const
{
    return d->notifier != nullptr;
}

bool X11GlobalHotkey::grab()
{
    if (isActive()) {
        return true;
    }
    if (!isSupported()) {
        setProblem(tr("The shortcut is not available on this desktop."));
        return false;
    }
    d->connection = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, in an error state, and that object still
    // has to be disconnected.
    if (xcb_connection_has_error(d->connection)) {
        qWarning() << "Cannot connect to the X server to grab the shortcut";
        xcb_disconnect(d->connection);
        d->connection = nullptr;
        setProblem(tr("The shortcut is not available on this desktop."));
        return false;
    }
    d->root = xcb_setup_roots_iterator(xcb_get_setup(d->connection)).data->root;
    d->keycode = keycodeOfV(d->connection);
    bool taken = false;
    bool grabbed = d->keycode != 0;
    for (const uint16_t variant : LockVariants) {
        if (!grabbed) {
            break;
        }
        // Waits for the server's answer; null means the grab was granted. The first refusal ends
        // the loop, so `taken` describes that one.
        xcb_generic_error_t* error = xcb_request_check(
            d->connection,
            xcb_grab_key_checked(
                d->connection, 1, d->root, Modifiers | variant, d->keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            taken = error->error_code == BadAccess;
            grabbed = false;
            std::free(error);
        }
    }
    if (!grabbed) {
        // Variants granted before the refusal are given back, so a failed attempt holds no part of
        // the shortcut.
        if (d->keycode != 0) {
            d->ungrab();
        }
        xcb_disconnect(d->connection);
        d->connection = nullptr;
        qWarning() << "Shortcut not grabbed, held by another application:" << taken;
        setProblem(taken ? tr("Another application already uses Ctrl+Alt+V.")
                         : tr("The shortcut is not available on this desktop."));
        return false;
    }
    d->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read);
    const auto readEvents = [this] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(d->connection)) {
            // The top bit only marks an event sent by another client, so it is masked off before
            // the type is compared.
            const bool pressed = (event->response_type & ~0x80) == XCB_KEY_PRESS
                && reinterpret_cast<xcb_key_press_event_t*>(event)->detail == d->keycode;
            std::free(event);
            if (pressed) {
                qInfo() << "Shortcut pressed.";
                emit activated();
            }
        }
    };
    connect(d->notifier.get(), &QSocketNotifier::activated, this, readEvents);
    qInfo() << "Shortcut Ctrl+Alt+V grabbed.";
    setProblem(QString());
    // Waiting for the grab answers may already have moved key events into xcb's own queue. The
    // notifier wakes for unread socket data only, so they are drained here.
    readEvents();
    return true;
}

void X11GlobalHotkey::release()
{
    if (!isActive()) {
        return;
    }
    // The notifier goes before the connection, because disconnecting closes the descriptor it
    // watches.
    d->notifier.reset();
    d->ungrab();
    xcb_disconnect(d->connection);
    d->connection = nullptr;
    qInfo() << "Shortcut Ctrl+Alt+V released.";
    emit stateChanged();
}
