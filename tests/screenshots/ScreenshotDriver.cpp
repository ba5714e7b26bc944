// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real main window and notification popup, puts them into one named scene, and writes a
// screenshot of the whole X screen. Run through scripts/screenshots, never by ctest.

#include "AppContext.h"
#include "FileActions.h"
#include "QmlTestSupport.h"
#include "SceneGraphChoice.h"
#include "Settings.h"
#include "ShorteningStatus.h"
#include "TestSupport.h"
#include "WindowPlacement.h"
#include "qml/TestServiceSetup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
QQuickItem* findItem(QQuickWindow* window, const char* name)
{
    QQuickItem* item = findVisualItem(window->contentItem(), QString::fromLatin1(name));
    if (!item) {
        std::fprintf(stderr, "No item named %s\n", name);
        std::exit(1);
    }
    return item;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QWindow* openedMenu()
{
    const auto windows = QGuiApplication::allWindows();
    for (QWindow* window : windows) {
        if (window->objectName() == QLatin1String("popupMenu") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}
} // namespace

int main(int argc, char* argv[])
{
    // Drawn by the renderer the application would choose here.
    SceneGraphChoice::apply();
    QApplication app(argc, argv);
    setApplicationIdentity();
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s SCENE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString scene = QString::fromLatin1(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    // The same engine set-up as the application's.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    registerTestSettingsSingleton();
    // Made before the engine, so it outlives the documents that bind to it.
    TestServiceSetup serviceSetup;
    QQmlApplicationEngine engine;
    WindowPlacement* placement = AppContext::setContextProperties(engine.rootContext());
    engine.rootContext()->setContextProperty(QStringLiteral("serviceSetup"), &serviceSetup);
    // Part of the day's requests used; the scenes of the state say the rest.
    ShorteningStatus status(
        [] {
            return ShorteningStatus::QuotaLook{184, 200, QDateTime::currentDateTime()};
        },
        nullptr);
    status.refresh();
    if (scene == QLatin1String("status-no-service")) {
        status.setServiceMissing(true);
    } else if (scene == QLatin1String("status-error")) {
        status.setLastError(QStringLiteral("The shortening service at s.example.org refused the connection."));
    } else if (scene == QLatin1String("status-paused")) {
        status.setPausedUntil(QDateTime::currentDateTime().addSecs(3600));
    }
    engine.rootContext()->setContextProperty(QStringLiteral("shorteningStatus"), &status);
    Settings fileSettings;
    FileActions fileActions(
        &fileSettings,
        nullptr,
        [](FileActions::Dialog, const QString&, const QString&, const QString&) { return QString(); },
        nullptr);
    engine.rootContext()->setContextProperty(QStringLiteral("fileActions"), &fileActions);

    Settings settings;
    settings.setShorteningEnabled(scene != QLatin1String("status-paused"));
    if (scene != QLatin1String("patterns-empty")) {
        for (const char* pattern : {"example.com", "*.wikipedia.org", "https://news.example.org/world"}) {
            settings.addPattern(QString::fromLatin1(pattern));
        }
    }

    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    auto* root = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    // The card is a document of its own, as the application loads it.
    engine.load(QUrl(QStringLiteral("qrc:/qml/NotificationPopup.qml")));
    auto* popup
        = engine.rootObjects().size() == 2 ? qobject_cast<QQuickWindow*>(engine.rootObjects().constLast()) : nullptr;
    if (!popup) {
        std::fprintf(stderr, "No notification popup\n");
        return 1;
    }

    // As if the tray icon sat in a panel along the top, at the right.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect trayIcon(screen.right() - 27, 2, 24, 24);
    // Cards keep clear of the icon and of the open window, as the application's do.
    placement->setCardSurroundings([trayIcon] { return trayIcon; }, [root] { return root; });
    QMetaObject::invokeMethod(root, "showFromTray", Q_ARG(QVariant, QVariant(trayIcon)));
    root->requestActivate();
    if (!QTest::qWaitForWindowExposed(root) || !QTest::qWaitForWindowActive(root)) {
        std::fprintf(stderr, "The main window did not become active\n");
        return 1;
    }

    if (scene == QLatin1String("editor-valid") || scene == QLatin1String("editor-invalid")) {
        click(root, findItem(root, "addButtonNormal"));
        const QByteArray typed = scene == QLatin1String("editor-valid") ? "*.example.com/path" : "example.";
        for (const char key : typed) {
            QTest::keyClick(root, key);
        }
    } else if (scene == QLatin1String("row-menu")) {
        QQuickItem* handle = findItem(root, "itemMenuMouseArea");
        const QPointF centre = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
        QTest::mouseMove(root, centre.toPoint());
        click(root, handle);
        QWindow* menu = openedMenu();
        if (!menu || !QTest::qWaitForWindowExposed(menu)) {
            std::fprintf(stderr, "The row menu did not open\n");
            return 1;
        }
    } else if (scene == QLatin1String("pattern-deleted")) {
        // The first row deleted with the Delete key: the list offers its Undo.
        findItem(root, "clipsListView")->forceActiveFocus();
        QTest::keyClick(root, Qt::Key_Delete);
    } else if (scene == QLatin1String("settings")) {
        click(root, findItem(root, "settingsButton"));
    } else if (scene == QLatin1String("service") || scene == QLatin1String("service-shlink")) {
        click(root, findItem(root, "settingsButton"));
        click(root, findItem(root, "serviceRow"));
        if (scene == QLatin1String("service-shlink")) {
            serviceSetup.setKind(QStringLiteral("shlink"));
            click(root, findItem(root, "serverField"));
            for (const char key : QByteArray("http://s.example.org")) {
                QTest::keyClick(root, key);
            }
        }
    } else if (scene == QLatin1String("popup") || scene == QLatin1String("popup-action")
               || scene == QLatin1String("popup-shortened") || scene == QLatin1String("popup-information")) {
        const bool withAction = scene == QLatin1String("popup-action");
        QString actionText = withAction ? QStringLiteral("Install update") : QString();
        if (scene == QLatin1String("popup-information")) {
            // A notice: nothing failed, there was nothing to shorten. Beside the open window.
            popup->setProperty("kind", QStringLiteral("information"));
            popup->setProperty("heading", QStringLiteral("Nothing to shorten"));
        }
        if (scene == QLatin1String("popup-shortened")) {
            // The success card as a copy leaves it: the short link below the text, and Undo.
            popup->setProperty("link", QStringLiteral("https://bit.ly/3xAmpLe"));
            actionText = QStringLiteral("Undo");
        }
        QMetaObject::invokeMethod(popup,
                                  "open",
                                  Q_ARG(QVariant,
                                        scene == QLatin1String("popup-information")
                                            ? QStringLiteral("The link on the clipboard is short already.")
                                            : QStringLiteral("Your link has been shortened successfully")),
                                  Q_ARG(QVariant, actionText));
        if (!QTest::qWaitForWindowExposed(popup)) {
            std::fprintf(stderr, "The notification did not show\n");
            return 1;
        }
    }

    // Leaves the window system and the compositing manager time to draw the last frame.
    QTimer::singleShot(800, &app, [&app, output] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        app.exit(shot.save(output) ? 0 : 1);
    });
    return app.exec();
}
