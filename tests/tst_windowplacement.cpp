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
    void topRight_data();
    void topRight();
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

void TestWindowPlacement::topRight_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("no panel") << QRect(0, 0, 1024, 640) << QPoint(656, 40);
    QTest::newRow("tall top panel") << QRect(0, 64, 1024, 576) << QPoint(656, 104);
    QTest::newRow("right panel") << QRect(0, 0, 976, 640) << QPoint(608, 40);
    QTest::newRow("screen right of another") << QRect(1024, 0, 1280, 800) << QPoint(1936, 40);
}

void TestWindowPlacement::topRight()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    QCOMPARE(WindowPlacement::topRight(QSize(348, 120), available, 20, 40), position);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
