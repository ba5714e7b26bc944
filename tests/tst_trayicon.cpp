#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"
#include "TrayIcon.h"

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
    void startsDimmedWhenSwitchedOff();
    void tooltipNamesTheApplication();
    void iconImages_data();
    void iconImages();

private:
    static QImage image(const QIcon& icon)
    {
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    static QImage resourceImage(const QString& name) { return image(QIcon(name)); }
};

void TestTrayIcon::initTestCase()
{
    setApplicationIdentity();
}

void TestTrayIcon::init()
{
    Settings().setLinkHammerEnabled(true);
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
    const QImage idle = resourceImage(QStringLiteral(":/icon/win-idle.png"));
    const QImage disabled = resourceImage(QStringLiteral(":/icon/win-disabled.png"));
    QVERIFY(idle != disabled);
    QCOMPARE(image(tray.icon()), idle);

    // Switched through another instance, as the main window does through the QML singleton.
    Settings* window = factory.create(&factory);
    window->setLinkHammerEnabled(false);
    QCOMPARE(image(tray.icon()), disabled);
    // Any other change keeps the icon that matches the switch.
    window->setSubdomainsDisabled(true);
    QCOMPARE(image(tray.icon()), disabled);
    window->setLinkHammerEnabled(true);
    QCOMPARE(image(tray.icon()), idle);
}

void TestTrayIcon::startsDimmedWhenSwitchedOff()
{
    Settings().setLinkHammerEnabled(false);
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QCOMPARE(image(tray.icon()), resourceImage(QStringLiteral(":/icon/win-disabled.png")));
}

void TestTrayIcon::tooltipNamesTheApplication()
{
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala 0.13.1"));
    factory.create(&factory)->setLinkHammerEnabled(false);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala 0.13.1"));
}

void TestTrayIcon::iconImages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("alpha");
    for (const char* name : {"win-idle", "win-disabled"}) {
        const int alpha = QByteArray(name) == "win-idle" ? 255 : 102;
        QTest::addRow("%s", name) << QStringLiteral(":/icon/%1.png").arg(name) << 16 << alpha;
        QTest::addRow("%s@2x", name) << QStringLiteral(":/icon/%1@2x.png").arg(name) << 32 << alpha;
        QTest::addRow("%s@3x", name) << QStringLiteral(":/icon/%1@3x.png").arg(name) << 48 << alpha;
    }
}

void TestTrayIcon::iconImages()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QFETCH(int, alpha);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // One white glyph on a transparent ground, at full or dimmed opacity.
    int strongest = 0;
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = QColor::fromRgba(image.pixel(x, y));
            strongest = qMax(strongest, color.alpha());
            transparent += color.alpha() == 0 ? 1 : 0;
            if (color.alpha() > 0) {
                QCOMPARE(color.red(), 255);
                QCOMPARE(color.green(), 255);
                QCOMPARE(color.blue(), 255);
            }
        }
    }
    QCOMPARE(strongest, alpha);
    QVERIFY(transparent > size * size / 3);
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
