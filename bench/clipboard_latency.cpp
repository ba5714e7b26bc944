// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copies links on the X clipboard the way a user's application does (it owns the selection),
// then polls the clipboard until Corvala has put the short link there. Prints one latency per
// copy in milliseconds, then the median and the 95th percentile.
//   clipboard_latency COUNT URL_PREFIX
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QX11Info>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: clipboard_latency COUNT URL_PREFIX\n");
        return 2;
    }
    const int count = args.at(1).toInt();
    const QString prefix = args.at(2);
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::vector<double> latencies;
    int index = 0;
    QElapsedTimer timer;
    QString copied;

    QTimer poll;
    poll.setInterval(1);
    auto copyNext = [&] {
        copied = prefix + QString::number(index);
        // A user's copy carries the time of a fresh key press; without one the X server would
        // keep the previous owner (the short link Corvala wrote) and the copy would be lost.
        QX11Info::setAppTime(QX11Info::getTimestamp());
        clipboard->setText(copied, QClipboard::Clipboard);
        timer.start();
    };
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QString text = clipboard->text(QClipboard::Clipboard);
        if (text != copied && text.startsWith(QLatin1String("https://"))) {
            latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
            std::printf("%.3f\n", latencies.back());
            if (++index == count) {
                app.quit();
                return;
            }
            copyNext();
        } else if (timer.elapsed() > 10000) {
            std::fprintf(stderr, "no short link for %s\n", qPrintable(copied));
            app.exit(1);
        }
    });
    QTimer::singleShot(0, &app, [&] {
        copyNext();
        poll.start();
    });
    const int result = app.exec();
    if (result != 0 || latencies.empty()) {
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, size_t(q * latencies.size()))]; };
    std::printf("median %.3f\np95 %.3f\n", at(0.5), at(0.95));
    return 0;
}
