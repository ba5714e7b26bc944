// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the application benchmarks: a hidden 300 x 468 Qt Quick window and a tray icon,
// nothing else, drawn by the renderer Corvala chooses. What Corvala costs beyond this is its own.
//   bench_floor           the window is loaded at start and stays hidden
//   bench_floor window    a click on the icon loads the bare window, at the first click, and shows it
//   bench_floor card      a change of the clipboard loads a bare card, at the first change, and
//                         shows it for 5 s
#include "SceneGraphChoice.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QPixmap>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

const char* const HiddenWindow = "import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                                 "Window { width: 300; height: 468; visible: false; color: \"#e7e9f2\" }";
// Shown at the first click; a gradient and a line of text, so the measure sees it painted.
const char* const ShownWindow = "import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                                "Window { width: 300; height: 468; visible: true; color: \"#e7e9f2\"\n"
                                "    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint\n"
                                "    Rectangle { width: 300; height: 93; gradient: Gradient {\n"
                                "        GradientStop { position: 0; color: \"#6cb0ff\" }\n"
                                "        GradientStop { position: 1; color: \"#5d7aff\" } } }\n"
                                "    Text { x: 24; y: 120; font.pixelSize: 15; text: \"example.com\" } }";
// A card as plain as Corvala's: a message in a frameless window that takes no focus.
const char* const Card = "import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                         "Window { width: 328; height: 90; visible: true; color: \"#6cb0ff\"\n"
                         "    flags: Qt.Popup | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint"
                         " | Qt.WindowDoesNotAcceptFocus\n"
                         "    Text { x: 16; y: 16; width: 296; wrapMode: Text.Wrap; font.pixelSize: 14\n"
                         "        text: \"https://bit.ly/floor was copied to the clipboard\" } }";

QQuickWindow* load(QQmlApplicationEngine& engine, const char* document)
{
    const int before = engine.rootObjects().size();
    engine.loadData(document);
    return engine.rootObjects().size() > before ? qobject_cast<QQuickWindow*>(engine.rootObjects().constLast())
                                                : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    SceneGraphChoice::apply();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();

    QQmlApplicationEngine engine;
    if (mode.isEmpty() && !load(engine, HiddenWindow)) {
        return 1;
    }

    QPixmap glyph(16, 16);
    glyph.fill(Qt::white);
    QSystemTrayIcon tray{QIcon(glyph)};
    tray.setToolTip(QStringLiteral("floor"));
    tray.setVisible(true);

    QPointer<QQuickWindow> window;
    if (mode == QLatin1String("window")) {
        QObject::connect(&tray, &QSystemTrayIcon::activated, &app, [&] {
            if (!window) {
                window = load(engine, ShownWindow);
            } else {
                window->setVisible(!window->isVisible());
            }
        });
    }
    QPointer<QQuickWindow> card;
    QTimer hideCard;
    hideCard.setSingleShot(true);
    hideCard.setInterval(5000);
    if (mode == QLatin1String("card")) {
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &app, [&] {
            if (QGuiApplication::clipboard()->ownsClipboard()) {
                return;
            }
            if (!card) {
                card = load(engine, Card);
            } else {
                card->show();
            }
            hideCard.start();
        });
        QObject::connect(&hideCard, &QTimer::timeout, &app, [&] {
            if (card) {
                card->hide();
            }
        });
    }
    return QApplication::exec();
}
