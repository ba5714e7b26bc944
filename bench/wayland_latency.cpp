// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies links on the Wayland selection the way a native Wayland application does, through the
// compositor's data-control, then waits for the selection that replaces each one (Corvala's short
// link). Prints one latency per copy in milliseconds, then the median and the 95th percentile.
//   wayland_latency COUNT URL_PREFIX
#include "LinkMonitor.h"
#include "WaylandClipboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: wayland_latency COUNT URL_PREFIX\n");
        return 2;
    }
    const int count = args.at(1).toInt();
    const QString prefix = args.at(2);
    WaylandClipboard clipboard;
    // A copy of another application's: Corvala must not take it for its own.
    clipboard.setMarksOwnWrites(false);
    if (!clipboard.open()) {
        std::fprintf(stderr, "no Wayland compositor\n");
        return 1;
    }
    std::vector<double> latencies;
    int index = 0;
    QElapsedTimer timer;
    QString copied;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(10000);
    QObject::connect(&deadline, &QTimer::timeout, &app, [&] {
        std::fprintf(stderr, "no short link for %s\n", qPrintable(copied));
        app.exit(1);
    });
    auto copyNext = [&] {
        copied = prefix + QString::number(index);
        timer.start();
        clipboard.write(copied);
        deadline.start();
    };
    QObject::connect(&clipboard, &WaylandClipboard::changed, &app, [&] {
        clipboard.read(LinkMonitor::MaxTextLength, [&](const ClipboardReader::Content& content) {
            if (content.text == copied || !content.text.startsWith(QLatin1String("https://"))) {
                return;
            }
            latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
            std::printf("%.3f\n", latencies.back());
            std::fflush(stdout);
            if (++index == count) {
                app.quit();
                return;
            }
            copyNext();
        });
    });
    QObject::connect(&clipboard, &WaylandClipboard::ready, &app, [&] {
        if (clipboard.protocol() == WaylandClipboard::Protocol::None) {
            std::fprintf(stderr, "the compositor offers no data-control\n");
            app.exit(1);
            return;
        }
        copyNext();
    });
    QObject::connect(&clipboard, &WaylandClipboard::lost, &app, [&] { app.exit(1); });
    const int result = app.exec();
    if (result != 0 || latencies.empty()) {
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, size_t(q * latencies.size()))]; };
    std::printf("median %.3f\np95 %.3f\n", at(0.5), at(0.95));
    return 0;
}
