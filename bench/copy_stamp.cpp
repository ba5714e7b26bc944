// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies one text on the X clipboard as a user's application does and prints the time of the copy
// (CLOCK_MONOTONIC, milliseconds); stays the owner until another program takes the clipboard, at
// most 5 s, so the text can be read.
//   copy_stamp TEXT
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QX11Info>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: copy_stamp TEXT\n");
        return 2;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard] {
        if (!clipboard->ownsClipboard()) {
            QGuiApplication::quit();
        }
    });
    QTimer::singleShot(5000, &app, &QGuiApplication::quit);
    QTimer::singleShot(0, &app, [clipboard, text = app.arguments().at(1)] {
        QX11Info::setAppTime(QX11Info::getTimestamp());
        clipboard->setText(text, QClipboard::Clipboard);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%.3f\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
        std::fflush(stdout);
    });
    return QGuiApplication::exec();
}
