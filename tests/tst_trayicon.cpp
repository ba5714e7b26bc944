#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

class TestTrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void activationsAreReported_data();
    void activationsAreReported();
    void iconFollowsTheSwitch();
    void startsStruckThroughWhenSwitchedOff();
    void tooltipFollowsTheSwitch();
    void iconSizes_data();
    void iconSizes();
    void readsOnPanels_data();
    void readsOnPanels();
    void offStandsApartFromOn_data();
    void offStandsApartFromOn();

private:
    static QImage image(const QIcon& icon, int size = 16)
    {
        return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    static QImage bundled(const QString& state, int size)
    {
        return QPixmap(QStringLiteral(":/icon/corvala-tray-%1-%2.png").arg(state).arg(size))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }
    // The share of pixels that differ clearly (by more than a quarter of the range in some channel).
    static double clearlyDifferent(const QImage& a, const QImage& b);
    static QImage onPanel(const QImage& icon, const QColor& panel);
};

double TestTrayIcon::clearlyDifferent(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference
                = qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
            count += difference > 64 ? 1 : 0;
        }
    }
    return double(count) / (a.width() * a.height());
}

QImage TestTrayIcon::onPanel(const QImage& icon, const QColor& panel)
{
    QImage result(icon.size(), QImage::Format_ARGB32);
    result.fill(panel);
    QPainter painter(&result);
    painter.drawImage(0, 0, icon);
    return result;
}

void TestTrayIcon::initTestCase()
{
    setApplicationIdentity();
}

void TestTrayIcon::init()
{
    Settings().setShorteningEnabled(true);
}

void TestTrayIcon::activationsAreReported_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("reported");
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << 1;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << 1;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 1;
    QTest::newRow("context click opens the menu only") << int(QSystemTrayIcon::Context) << 0;
}

void TestTrayIcon::activationsAreReported()
{
    QFETCH(int, reason);
    QFETCH(int, reported);
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QSignalSpy activated(&tray, &TrayIcon::appActivated);
    emit tray.activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(activated.count(), reported);
    emit tray.activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(activated.count(), 2 * reported);
}

void TestTrayIcon::iconFollowsTheSwitch()
{
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    const QImage on = bundled(QStringLiteral("on"), 16);
    const QImage off = bundled(QStringLiteral("off"), 16);
    QVERIFY(on != off);
    QCOMPARE(image(tray.icon()), on);

    // Switched through another instance, as the main window does through the QML singleton.
    Settings* window = factory.create(&factory);
    window->setShorteningEnabled(false);
    QCOMPARE(image(tray.icon()), off);
    // Any other change keeps the icon that matches the switch.
    window->setSubdomainsDisabled(true);
    QCOMPARE(image(tray.icon()), off);
    window->setShorteningEnabled(true);
    QCOMPARE(image(tray.icon()), on);
}

void TestTrayIcon::startsStruckThroughWhenSwitchedOff()
{
    Settings().setShorteningEnabled(false);
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QCOMPARE(image(tray.icon()), bundled(QStringLiteral("off"), 16));
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is off"));
}

void TestTrayIcon::tooltipFollowsTheSwitch()
{
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is on"));
    Settings* window = factory.create(&factory);
    window->setShorteningEnabled(false);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is off"));
    window->setShorteningEnabled(true);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is on"));
}

void TestTrayIcon::iconSizes_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("size");
    for (const bool on : {true, false}) {
        for (const int size : {16, 22, 24, 32, 48}) {
            QTest::addRow("%s %d", on ? "on" : "off", size) << on << size;
        }
    }
}

// Panels ask for these sizes; each is drawn for its size rather than scaled from another.
void TestTrayIcon::iconSizes()
{
    QFETCH(bool, switchedOn);
    QFETCH(int, size);
    Settings().setShorteningEnabled(switchedOn);
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QVERIFY(tray.icon().availableSizes().contains(QSize(size, size)));
    const QImage drawn = image(tray.icon(), size);
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn, bundled(switchedOn ? QStringLiteral("on") : QStringLiteral("off"), size));
}

void TestTrayIcon::readsOnPanels_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("panel");
    for (const char* state : {"on", "off"}) {
        QTest::addRow("%s, light panel", state) << QString::fromLatin1(state) << QColor(0xf5, 0xf5, 0xf5);
        QTest::addRow("%s, grey panel", state) << QString::fromLatin1(state) << QColor(0xc0, 0xc0, 0xc0);
        QTest::addRow("%s, dark panel", state) << QString::fromLatin1(state) << QColor(0x2b, 0x2b, 0x2b);
        QTest::addRow("%s, black panel", state) << QString::fromLatin1(state) << QColor(Qt::black);
    }
}

// Most of the icon's square stands out from the panel, whichever the panel's colour.
void TestTrayIcon::readsOnPanels()
{
    QFETCH(QString, state);
    QFETCH(QColor, panel);
    for (const int size : {16, 22}) {
        QImage empty(size, size, QImage::Format_ARGB32);
        empty.fill(panel);
        const double share = clearlyDifferent(onPanel(bundled(state, size), panel), empty);
        QVERIFY2(share > 0.4, qPrintable(QStringLiteral("%1 px: %2").arg(size).arg(share)));
    }
}

void TestTrayIcon::offStandsApartFromOn_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48}) {
        QTest::addRow("%d", size) << size;
    }
}

void TestTrayIcon::offStandsApartFromOn()
{
    QFETCH(int, size);
    const QColor panel(0x80, 0x80, 0x80);
    const double share = clearlyDifferent(onPanel(bundled(QStringLiteral("on"), size), panel),
                                          onPanel(bundled(QStringLiteral("off"), size), panel));
    QVERIFY2(share > 0.25, qPrintable(QString::number(share)));
}

int main(int argc, char** argv)
{
    // The same on a desktop as in CI: no window of the caller's display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestTrayIcon test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_trayicon.moc"
