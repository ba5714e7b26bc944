// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowToggle.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

// The tray's toggle of the main window; a window of no size draws no frame, which stands for a
// first frame that takes seconds to render.
class TestWindowToggle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void activationWhileOpeningKeepsTheWindow();
    void activationAfterTheFirstFrameCloses();
    void hiddenBeforeItsFirstFrameOpensAgain();

private:
    // Declared before m_window, so it is destroyed after the window that it created.
    QQmlEngine m_engine;
    QScopedPointer<QQuickWindow> m_window;
};

void TestWindowToggle::init()
{
    QQmlComponent component(&m_engine);
    // showFromTray keeps its argument in shownBeside, which lets a test tell that the toggle
    // opened the window and with which rectangle. The window gets no size here; a test that needs
    // a frame resizes it.
    component.setData(R"(
        import QtQuick 2.12
        import QtQuick.Window 2.3
        Window {
            property var shownBeside
            function showFromTray(rect) { shownBeside = rect; showNormal(); requestActivate() }
        })",
                      QUrl(QStringLiteral("qrc:/test/TrayWindow.qml")));
    m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
    // A failed check in init() makes Qt Test skip the test function, so the tests use m_window
    // without a null check.
    QVERIFY2(m_window, qPrintable(component.errorString()));
}

void TestWindowToggle::cleanup()
{
    m_window.reset();
}

void TestWindowToggle::activationWhileOpeningKeepsTheWindow()
{
    // The offscreen platform activates a window before it exposes it, so the second click lands
    // while the window is active and its first frame still to come.
    m_window->resize(100, 80);
    WindowToggle toggle(nullptr);
    bool openingAtSecondClick = false;
    // With toggle as the context object the connection ends when toggle goes out of scope, before
    // cleanup() destroys the window, so the lambda never runs with dead references.
    connect(m_window.data(), &QWindow::activeChanged, &toggle, [&] {
        if (m_window->isActive()) {
            // Read before the second toggle, which could itself change the state.
            openingAtSecondClick = toggle.isOpening();
            toggle.toggle(m_window.data(), QRect(10, 0, 24, 24));
        }
    });
    QSignalSpy swapped(m_window.data(), &QQuickWindow::frameSwapped);
    toggle.toggle(m_window.data(), QRect(10, 0, 24, 24));
    QCOMPARE(m_window->property("shownBeside").toRect(), QRect(10, 0, 24, 24));
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    QVERIFY(openingAtSecondClick);
    // The frame may have been swapped during the wait above; wait() alone would then hang on for
    // another one and time out.
    QVERIFY(swapped.count() > 0 || swapped.wait());
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY(!toggle.isOpening());
}

void TestWindowToggle::activationAfterTheFirstFrameCloses()
{
    m_window->resize(100, 80);
    WindowToggle toggle(nullptr);
    QSignalSpy swapped(m_window.data(), &QQuickWindow::frameSwapped);
    toggle.toggle(m_window.data(), QRect());
    QVERIFY(swapped.count() > 0 || swapped.wait());
    QVERIFY(QTest::qWaitForWindowActive(m_window.data()));
    QTRY_VERIFY(!toggle.isOpening());

    toggle.toggle(m_window.data(), QRect());
    QVERIFY(!m_window->isVisible());
    toggle.toggle(m_window.data(), QRect());
    QVERIFY(m_window->isVisible());
}

void TestWindowToggle::hiddenBeforeItsFirstFrameOpensAgain()
{
    WindowToggle toggle(nullptr);
    toggle.toggle(m_window.data(), QRect());
    QVERIFY(toggle.isOpening());
    // Closing has to end the opening at once: the next line checks it without running the event
    // loop.
    m_window->close();
    QVERIFY(!toggle.isOpening());
    // Wipes what the first toggle recorded, so the rectangle compared below can come only from the
    // second one.
    m_window->setProperty("shownBeside", QVariant());
    toggle.toggle(m_window.data(), QRect(1, 2, 3, 4));
    QCOMPARE(m_window->property("shownBeside").toRect(), QRect(1, 2, 3, 4));
}

QTEST_MAIN(TestWindowToggle)
#include "tst_windowtoggle.moc"
