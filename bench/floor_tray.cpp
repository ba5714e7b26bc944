// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the first window open: a bare Qt Quick tray program whose window, a column of text
// rows the size of Corvala's, is loaded at the first click on its icon.
#include "SceneGraphChoice.h"

#include <QApplication>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSystemTrayIcon>

#include <memory>

int main(int argc, char** argv)
{
    // Drawn by the renderer Corvala chooses on the machine, as its windows are.
    SceneGraphChoice::apply();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::white);
    QSystemTrayIcon tray{QIcon(glyph)};
    tray.setToolTip(QStringLiteral("floor"));
    std::unique_ptr<QQmlApplicationEngine> engine;
    QObject::connect(&tray, &QSystemTrayIcon::activated, [&engine] {
        if (!engine) {
            engine = std::make_unique<QQmlApplicationEngine>();
            engine->loadData("import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                             "Window { width: 300; height: 468; x: 900; y: 40; visible: true;"
                             " flags: Qt.FramelessWindowHint; color: \"#e7e9f2\"\n"
                             "  Column { anchors.fill: parent; anchors.margins: 12; spacing: 8\n"
                             "    Repeater { model: 12; Text { text: \"Pattern row \" + index + \" example.com\";"
                             " font.pixelSize: 14; color: \"#222\" } }\n"
                             "  }\n"
                             "}");
            return;
        }
        for (QObject* root : engine->rootObjects()) {
            if (auto* window = qobject_cast<QQuickWindow*>(root)) {
                window->setVisible(!window->isVisible());
            }
        }
    });
    tray.setVisible(true);
    return QApplication::exec();
}
