// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include <QtTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void besideAnchor_data();
    void besideAnchor();
    void inside_data();
    void inside();
    void cardPlace_data();
    void cardPlace();
    void windowPlace_data();
    void windowPlace();
};

namespace {
const QSize Window(360, 528);
} // namespace

void TestWindowPlacement::besideAnchor_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");

    // 1280 x 800 screens with a panel of 28 or 48 pixels on one edge.
    QTest::newRow("icon on a top panel") << QRect(1000, 2, 24, 24) << Window << QRect(0, 28, 1280, 772)
                                         << QPoint(831, 28);
    QTest::newRow("icon in the top right corner")
        << QRect(1250, 2, 24, 24) << Window << QRect(0, 28, 1280, 772) << QPoint(920, 28);
    QTest::newRow("icon on a bottom panel")
        << QRect(600, 770, 24, 24) << Window << QRect(0, 0, 1280, 760) << QPoint(431, 232);
    QTest::newRow("icon in the bottom left corner")
        << QRect(2, 770, 24, 24) << Window << QRect(0, 0, 1280, 760) << QPoint(0, 232);
    QTest::newRow("icon on a left panel")
        << QRect(12, 400, 24, 24) << Window << QRect(48, 0, 1232, 800) << QPoint(48, 147);
    QTest::newRow("icon on a right panel")
        << QRect(1244, 300, 24, 24) << Window << QRect(0, 0, 1232, 800) << QPoint(872, 47);
    QTest::newRow("icon low on a right panel")
        << QRect(1244, 780, 24, 24) << Window << QRect(0, 0, 1232, 800) << QPoint(872, 272);
    QTest::newRow("icon on a second screen")
        << QRect(2300, 2, 24, 24) << Window << QRect(1280, 28, 1280, 772) << QPoint(2131, 28);
    // Without an icon geometry the pointer that clicked the icon stands in for it.
    QTest::newRow("pointer on a top panel")
        << QRect(640, 10, 1, 1) << Window << QRect(0, 28, 1280, 772) << QPoint(460, 28);
    QTest::newRow("pointer on a bottom panel")
        << QRect(640, 790, 1, 1) << Window << QRect(0, 0, 1280, 760) << QPoint(460, 232);
    // Made as tall as the area by the user: it opens above a bottom panel and beside a side one.
    QTest::newRow("grown window, bottom panel")
        << QRect(600, 770, 24, 24) << QSize(360, 760) << QRect(0, 0, 1280, 760) << QPoint(431, 0);
    QTest::newRow("grown window, right panel")
        << QRect(1244, 780, 24, 24) << QSize(360, 800) << QRect(0, 0, 1232, 800) << QPoint(872, 0);
    // 1280 x 800 at scale 2: 640 x 400 logical pixels, with a panel of 14.
    QTest::newRow("window taller than the area")
        << QRect(600, 1, 12, 12) << Window << QRect(0, 14, 640, 386) << QPoint(280, 14);
    QTest::newRow("window larger than the area")
        << QRect(600, 390, 12, 12) << QSize(700, 500) << QRect(0, 0, 640, 386) << QPoint(0, 0);
}

void TestWindowPlacement::besideAnchor()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QPoint, position);

    QCOMPARE(WindowPlacement::besideAnchor(anchor, size, available), position);
    if (size.width() <= available.width() && size.height() <= available.height()) {
        QVERIFY(available.contains(QRect(position, size)));
        QVERIFY(!QRect(position, size).intersects(anchor));
    }
}

void TestWindowPlacement::inside_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("kept");

    // The available area is QRect(0, 28, 1280, 772).
    QTest::newRow("inside already") << QPoint(100, 100) << Window << QPoint(100, 100);
    QTest::newRow("dragged onto the top panel") << QPoint(100, 5) << Window << QPoint(100, 28);
    QTest::newRow("dragged past the right edge") << QPoint(1000, 100) << Window << QPoint(920, 100);
    QTest::newRow("dragged past the bottom left") << QPoint(-50, 700) << Window << QPoint(0, 272);
    QTest::newRow("at the bottom right corner") << QPoint(920, 272) << Window << QPoint(920, 272);
    QTest::newRow("larger than the area") << QPoint(300, 300) << QSize(1400, 900) << QPoint(0, 28);
}

void TestWindowPlacement::inside()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, kept);
    QCOMPARE(WindowPlacement::inside(position, size, QRect(0, 28, 1280, 772)), kept);
}

void TestWindowPlacement::cardPlace_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("openWindow");
    QTest::addColumn<QPoint>("position");

    // Cards of 348 x 120, 20 pixels in from the corner, on 1280 x 800 screens.
    const QRect screen(0, 0, 1280, 800);
    const QRect belowTop(0, 28, 1280, 772);
    const QRect aboveBottom(0, 0, 1280, 760);
    const QRect rightOfLeft(48, 0, 1232, 800);
    const QRect none;
    // Without the icon's geometry (StatusNotifierItem), the panel's side of the work area tells.
    QTest::newRow("no panel") << screen << screen << none << none << QPoint(912, 20);
    QTest::newRow("top panel") << screen << belowTop << none << none << QPoint(912, 48);
    QTest::newRow("bottom panel") << screen << aboveBottom << none << none << QPoint(912, 620);
    QTest::newRow("left panel") << screen << rightOfLeft << none << none << QPoint(68, 20);
    // The icon's corner.
    QTest::newRow("icon top right") << screen << belowTop << QRect(1250, 2, 24, 24) << none << QPoint(912, 48);
    QTest::newRow("icon bottom left") << screen << aboveBottom << QRect(2, 774, 24, 24) << none << QPoint(20, 620);
    QTest::newRow("icon low on a left panel")
        << screen << rightOfLeft << QRect(12, 700, 24, 24) << none << QPoint(68, 660);
    QTest::newRow("icon on a second screen") << QRect(1280, 0, 1280, 800) << QRect(1280, 28, 1280, 772)
                                             << QRect(2500, 2, 24, 24) << none << QPoint(2192, 48);
    // A panel that reserves no space: the card keeps clear of the icon, away from the panel's edge.
    QTest::newRow("icon on a top panel over the work area")
        << screen << screen << QRect(1200, 4, 24, 24) << none << QPoint(912, 48);
    QTest::newRow("icon on a bottom panel over the work area")
        << screen << screen << QRect(1250, 774, 24, 24) << none << QPoint(912, 634);
    // Beside the open window, which opened beside the icon, towards the middle of the screen.
    QTest::newRow("window under a top icon")
        << screen << belowTop << QRect(1000, 2, 24, 24) << QRect(831, 28, 360, 528) << QPoint(463, 48);
    QTest::newRow("window over a bottom icon")
        << screen << aboveBottom << QRect(1250, 774, 24, 24) << QRect(920, 232, 360, 528) << QPoint(552, 620);
    QTest::newRow("window beside a left icon")
        << screen << rightOfLeft << QRect(12, 700, 24, 24) << QRect(48, 147, 360, 528) << QPoint(428, 660);
    QTest::newRow("window as wide as the area: below it")
        << screen << belowTop << QRect(1250, 2, 24, 24) << QRect(0, 28, 1280, 300) << QPoint(912, 348);
    QTest::newRow("window elsewhere") << screen << belowTop << QRect(1250, 2, 24, 24) << QRect(0, 400, 360, 300)
                                      << QPoint(912, 48);
    // 1280 x 800 at scale 2: 640 x 400. Without the margin the card fits beside the window; with
    // no room at all it covers as little of the window as it can.
    QTest::newRow("little room beside the window")
        << QRect(0, 0, 640, 400) << QRect(0, 14, 640, 386) << QRect(600, 1, 12, 12) << QRect(360, 14, 280, 386)
        << QPoint(0, 34);
    QTest::newRow("no room beside the window") << QRect(0, 0, 640, 400) << QRect(0, 14, 640, 386)
                                               << QRect(600, 1, 12, 12) << QRect(280, 14, 360, 386) << QPoint(0, 34);
}

void TestWindowPlacement::cardPlace()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, icon);
    QFETCH(QRect, openWindow);
    QFETCH(QPoint, position);

    const QSize card(348, 120);
    const QRect place = WindowPlacement::cardPlace(card, screen, available, icon, openWindow, 20);
    QCOMPARE(place, QRect(position, card));
    QVERIFY(available.contains(place));
    QVERIFY(!place.intersects(icon));
    if (QTest::currentDataTag() != QByteArray("no room beside the window")) {
        QVERIFY(!place.intersects(openWindow));
    }
}

// However it is opened, the window goes to one place: beside the icon, or without the icon's
// place by the panel, never wherever the pointer happens to be.
void TestWindowPlacement::windowPlace_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");
    const QRect belowTop(0, 28, 1280, 772);
    const QRect aboveBottom(0, 0, 1280, 760);
    const QRect rightOfLeft(48, 0, 1232, 800);
    QTest::newRow("icon top right") << QRect(1000, 2, 24, 24) << belowTop << QPoint(831, 28);
    QTest::newRow("clicked point") << QRect(980, 10, 1, 1) << belowTop << QPoint(800, 28);
    QTest::newRow("no anchor, top panel") << QRect() << belowTop << QPoint(920, 28);
    QTest::newRow("no anchor, bottom panel") << QRect() << aboveBottom << QPoint(920, 232);
    QTest::newRow("no anchor, left panel") << QRect() << rightOfLeft << QPoint(48, 0);
    QTest::newRow("no anchor, no panel") << QRect() << QRect(0, 0, 1280, 800) << QPoint(920, 0);
}

void TestWindowPlacement::windowPlace()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    QCOMPARE(WindowPlacement::windowPlace(anchor, Window, QRect(0, 0, 1280, 800), available), position);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
