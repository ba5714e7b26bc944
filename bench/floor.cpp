// The floor of the application benchmarks: a hidden 300 x 468 Qt Quick window and a tray icon,
// nothing else, drawn by the renderer Corvala chooses. What Corvala costs beyond this is its own.
#include "SceneGraphChoice.h"

#include <QApplication>
#include <QDebug>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    SceneGraphChoice::apply();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.2\n"
                    "Window { width: 300; height: 468; visible: false; color: \"#e7e9f2\" }");
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }

    QPixmap glyph(16, 16);
    glyph.fill(Qt::white);
    QSystemTrayIcon tray{QIcon(glyph)};
    tray.setToolTip(QStringLiteral("floor"));
    tray.setVisible(true);
    return QApplication::exec();
}
