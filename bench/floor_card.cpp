// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a card: a bare Qt Quick program that reads each copied text from the X clipboard and
// shows it on a small card for 5 s, as Corvala does, a window made at the first copy.
#include "SceneGraphChoice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // Drawn by the renderer Corvala chooses on the machine, as its windows are.
    SceneGraphChoice::apply();
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    std::unique_ptr<QObject> card;
    QTimer shown;
    shown.setSingleShot(true);
    shown.setInterval(5000);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        if (clipboard->ownsClipboard()) {
            return;
        }
        const QString text = clipboard->text();
        // Emptied as its owner left: no copy.
        if (text.isEmpty()) {
            return;
        }
        if (!card) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                              "Window { property alias text: label.text; width: 360; height: 96; x: 900; y: 60;"
                              " flags: Qt.ToolTip | Qt.FramelessWindowHint; color: \"#2b2f3a\"\n"
                              "  Text { id: label; anchors.fill: parent; anchors.margins: 16; color: \"white\";"
                              " font.pixelSize: 15; wrapMode: Text.WrapAnywhere }\n"
                              "}",
                              QUrl());
            card.reset(component.create());
            if (!card) {
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
                QGuiApplication::exit(1);
                return;
            }
            if (auto* window = qobject_cast<QQuickWindow*>(card.get())) {
                QObject::connect(&shown, &QTimer::timeout, window, &QWindow::hide);
            }
        }
        card->setProperty("text", QStringLiteral("Copied ") + text);
        if (auto* window = qobject_cast<QQuickWindow*>(card.get())) {
            window->show();
            shown.start();
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
