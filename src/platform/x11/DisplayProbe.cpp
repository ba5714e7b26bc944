// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayProbe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QStringList>
#include <QX11Info>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Qt's connection while the application object lives.
std::atomic<xcb_connection_t*> followed{nullptr};

void endWithTheSession()
{
    xcb_connection_t* const connection = followed.exchange(nullptr);
    if (connection && xcb_connection_has_error(connection)) {
        // A warning reaches the log at once.
        qWarning() << "The X11 session has ended; Corvala quits.";
        // Nothing more can be drawn or read: what remains of exit() would only end the same way.
        std::_Exit(0);
    }
}

QByteArray argumentValue(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        // Qt takes "-platform" and "--platform" alike.
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') {
            ++arg;
        }
        if (std::strcmp(arg, name) == 0) {
            return QByteArray(argv[i + 1]);
        }
    }
    return QByteArray();
}

QString noDisplay()
{
    return QCoreApplication::translate("DisplayProbe", "no display is set");
}

} // namespace

QString graphicalSessionProblem(int argc, char** argv)
{
    QByteArray platforms = argumentValue(argc, argv, "-platform");
    if (platforms.isEmpty()) {
        platforms = qgetenv("QT_QPA_PLATFORM");
    }
    if (platforms.isEmpty()) {
        platforms = "xcb"; // Qt's default here
    }
    // A list of platforms to try: one that needs no display, or one Qt must judge, is enough.
    bool needsX = false;
    bool needsWayland = false;
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (name == "xcb") {
            needsX = true;
        } else if (name.startsWith("wayland")) {
            needsWayland = true;
        } else {
            return QString(); // offscreen, minimal, vnc, eglfs, ... or one Qt will explain itself
        }
    }
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    if (needsWayland && !waylandDisplay.isEmpty()) {
        return QString();
    }
    QByteArray display = argumentValue(argc, argv, "-display");
    if (display.isEmpty()) {
        display = qgetenv("DISPLAY");
    }
    if (!needsX || (display.isEmpty() && waylandDisplay.isEmpty())) {
        return noDisplay();
    }
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed) {
        return QString();
    }
    // In the words of Qt's own message.
    return QCoreApplication::translate("DisplayProbe", "could not connect to display %1")
        .arg(display.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : QString::fromLocal8Bit(display));
}

void followDisplaySessionEnd(bool follow)
{
    static bool registered = false;
    if (!follow || QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::connection()) {
        followed = nullptr;
        return;
    }
    followed = QX11Info::connection();
    if (!registered) {
        registered = std::atexit(endWithTheSession) == 0;
    }
}
