// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "DeploymentConfig.h"
#include "HttpsClient.h"
#include "LinkMonitor.h"
#include "Quota.h"
#include "ServiceCatalogue.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "ShortenerService.h"
#include "ShortenerStandIn.h"
#include "ShorteningError.h"
#include "TestSupport.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

#include <memory>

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
    void followsShortenings_data();
    void followsShortenings();
    void marksStandApart_data();
    void marksStandApart();
    void nothingToShortenLeavesTheIcon();

private:
    // image() and bundled() convert to the same format, so that comparing their results compares
    // pixels and not storage formats.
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
    // Lays the icon over an opaque colour, as a panel would show it. clearlyDifferent() ignores
    // alpha, so pictures with transparent parts go through here first.
    static QImage onPanel(const QImage& icon, const QColor& panel);
};

// Takes the largest difference of the three colour channels for each pixel: green 20 against 90
// differs by 70 and counts, a difference of exactly 64 does not. The second image must be at least
// as large as the first, and the first must not be empty, as its area is the divisor.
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

// QTest calls this before each data row too, not just once per test. It resets the switch alone;
// other settings a test changes stay changed.
void TestTrayIcon::init()
{
    Settings().setShorteningEnabled(true);
}

void TestTrayIcon::activationsAreReported_data()
{
    // Carried as a plain int, so the enum needs no metatype; the test casts it back.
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
    // No real click is possible here, so the signal of the base class is emitted by hand. The
    // second round shows that each activation is reported anew and that the context click still
    // reports none.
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
    // If both pictures were missing from the resources, two null images would compare equal and
    // the checks below could not tell the states apart.
    QVERIFY(on != off);
    QCOMPARE(image(tray.icon()), on);

    // Switched through another instance, as the main window does through the QML singleton.
    Settings* window = factory.create(&factory);
    window->setShorteningEnabled(false);
    // Compared straight after the setter, with no event loop in between, so the change has to
    // reach the icon synchronously.
    QCOMPARE(image(tray.icon()), off);
    // Any other change keeps the icon that matches the switch.
    window->setSubdomainsDisabled(true);
    QCOMPARE(image(tray.icon()), off);
    window->setShorteningEnabled(true);
    QCOMPARE(image(tray.icon()), on);
}

void TestTrayIcon::startsStruckThroughWhenSwitchedOff()
{
    // Set before the icon exists, so this covers the state read at construction, not the reaction
    // to a change.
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
    // A pause says until when.
    window->setShorteningEnabled(false);
    tray.setPausedUntil(QStringLiteral("10:15"));
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is paused until 10:15"));
    // A pause changes the words but has no state of its own.
    QCOMPARE(tray.state(), TrayIcon::State::Off);
    tray.setPausedUntil(QString());
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — shortening is off"));
}

void TestTrayIcon::iconSizes_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("size");
    // Two states in five sizes make ten rows, named "on 16" to "off 48".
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
    // QIcon can scale a larger picture down, so a pixmap of the right size proves little by
    // itself. The size must be listed, and the pixels must equal the bundled picture below.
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
        // The bare panel, as the reference the icon has to stand out from.
        QImage empty(size, size, QImage::Format_ARGB32);
        empty.fill(panel);
        const double share = clearlyDifferent(onPanel(bundled(state, size), panel), empty);
        // At 16 px this takes at least 103 of the 256 pixels, at 22 px at least 194 of 484.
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
    // Both pictures lie on the same mid grey, so places where both are transparent cancel out.
    const QColor panel(0x80, 0x80, 0x80);
    const double share = clearlyDifferent(onPanel(bundled(QStringLiteral("on"), size), panel),
                                          onPanel(bundled(QStringLiteral("off"), size), panel));
    // At 16 px at least 65 of the 256 pixels must differ; 64 would be exactly a quarter and fail.
    QVERIFY2(share > 0.25, qPrintable(QString::number(share)));
}

void TestTrayIcon::followsShortenings_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delayMs");
    // The states that stateChanged must report, in order; an empty list means that the icon must
    // not change at all. On stands for the idle state here.
    QTest::addColumn<QList<TrayIcon::State>>("states");

    using State = TrayIcon::State;
    // A quick request never shows the working mark; a slow one shows it from half a second on.
    QTest::newRow("short link at once") << true << 200 << 0 << QList<State>{};
    // The delay of 1500 ms lies well beyond the half second after which the working mark appears.
    QTest::newRow("slow short link") << true << 200 << 1500 << QList<State>{State::Working, State::On};
    QTest::newRow("refused key") << true << 403 << 0 << QList<State>{State::Error};
    QTest::newRow("slow server error") << true << 500 << 1500 << QList<State>{State::Working, State::Error};
    // "Shorten link on clipboard" works with the switch off; the marks go on the struck-through badge.
    QTest::newRow("switched off, slow refusal") << false << 403 << 1500 << QList<State>{State::Working, State::Error};
}

// The wiring of the application, with cards off: the icon alone tells what happened.
void TestTrayIcon::followsShortenings()
{
    QFETCH(bool, switchedOn);
    QFETCH(int, status);
    QFETCH(int, delayMs);
    QFETCH(QList<TrayIcon::State>, states);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(certificate, dir.filePath(QStringLiteral("key.pem"))));
    ShortenerStandIn standIn;
    QVERIFY(standIn.listen(certificate, dir.filePath(QStringLiteral("key.pem"))));
    // The quota record and the settings are kept on disk, so what earlier rows or runs left there
    // would otherwise carry over into this one.
    QFile::remove(Quota::defaultRecordPath());
    QSettings(QSettings::IniFormat,
              QSettings::UserScope,
              QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    Settings settings;
    // Also reloads the now empty pattern list.
    settings.setShorteningEnabled(switchedOn);
    settings.setNotificationsEnabled(false);
    settings.addPattern(QStringLiteral("example.com"));

    DeploymentConfig config;
    config.pinnedService.kind = QStringLiteral("bitly");
    config.pinnedService.url = QStringLiteral("https://127.0.0.1:%1").arg(standIn.serverPort());
    config.pinnedService.key = QStringLiteral("tray-test-key");
    config.caCertsPath = certificate;
    // Far longer than the slowest reply in the table, so a timeout of the client cannot be
    // mistaken for the error a row expects.
    config.timeoutMs = 30000;
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    // The service as the wiring builds it from the deployment's choice.
    LinkMonitor monitor(
        factory.create(nullptr),
        new HttpsClient(config.httpsOptions()),
        nullptr,
        ServiceCatalogue::create(ServiceChoice::resolve(config.pinnedService, ServiceChoice(), config.defaultService)));
    // Connected before start(), so that no signal of the monitor is missed.
    AppContext::followShortenings(&monitor, &tray);
    QVERIFY(monitor.start());
    const TrayIcon::State idle = switchedOn ? TrayIcon::State::On : TrayIcon::State::Off;
    QCOMPARE(tray.state(), idle);
    const QString idleToolTip = tray.toolTip();
    // Found by its object name, which therefore has to stay the same in TrayIcon.
    auto* workingTimer = tray.findChild<QTimer*>(QStringLiteral("workingTimer"));
    QVERIFY(workingTimer);
    QVERIFY(!workingTimer->isActive());

    const QString link = QStringLiteral("https://example.com/tray/%1/%2").arg(status).arg(delayMs);
    const QByteArray body = status == 200
        ? QStringLiteral("{\"link\": \"https://bit.ly/tray1\", \"long_url\": \"%1\"}").arg(link).toUtf8()
        : QByteArray("{\"message\": \"FORBIDDEN\"}");
    // Queued before the link is copied. This one entry serves the first request; the retry at the
    // end finds the queue empty.
    standIn.enqueue({status, body, delayMs, ShortenerStandIn::Mode::Answer});
    QSignalSpy changes(&tray, &TrayIcon::stateChanged);
    QSignalSpy ended(&monitor, &LinkMonitor::requestEnded);
    QSignalSpy errors(&monitor, &LinkMonitor::error);
    QElapsedTimer sinceSent;
    qint64 workingAfter = -1;
    QString workingToolTip;
    // Starts the clock against which the next lambda measures how long the working mark took to
    // appear.
    connect(&monitor, &LinkMonitor::requestStarted, &tray, [&sinceSent] { sinceSent.start(); });
    // The tooltip is captured at the moment of the change, because it has been replaced by the
    // time the request is over.
    connect(&tray, &TrayIcon::stateChanged, &tray, [&](TrayIcon::State state) {
        if (state == TrayIcon::State::Working) {
            workingAfter = sinceSent.elapsed();
            workingToolTip = tray.toolTip();
        }
    });
    QGuiApplication::clipboard()->setText(link);
    // With the switch on, the monitor reacts to the clipboard by itself; with it off, the
    // shortening has to be asked for.
    if (!switchedOn) {
        monitor.shortenClipboardNow();
    }
    // Waiting also runs the event loop, without which neither the request nor the timer of the
    // working mark would advance.
    QVERIFY(ended.wait(10000));
    QTRY_COMPARE(changes.size(), states.size());
    for (int i = 0; i < states.size(); ++i) {
        // Translates On from the table into the idle state of this row, which is Off when the
        // switch is off.
        QCOMPARE(changes.at(i).at(0).value<TrayIcon::State>(),
                 states.at(i) == TrayIcon::State::On ? idle : states.at(i));
    }
    if (states.contains(TrayIcon::State::Working)) {
        // Not before its half second (a coarse timer may end 5 % early): the stand-in took a
        // second and a half.
        QVERIFY2(workingAfter >= TrayIcon::WorkingDelayMs * 95 / 100, qPrintable(QString::number(workingAfter)));
        // The amber mark is in words too.
        QCOMPARE(workingToolTip, QStringLiteral("Corvala — shortening a link…"));
    }
    // Nothing keeps running once the request is over.
    QVERIFY(!workingTimer->isActive());

    // A short link ends the test here; what follows applies to the refused requests.
    if (status == 200) {
        QCOMPARE(tray.state(), idle);
        QCOMPARE(tray.toolTip(), idleToolTip);
        return;
    }
    // The card's words, in the tooltip, until the next short link.
    QCOMPARE(errors.size(), 1);
    // The first argument of the first error signal.
    const QString detail = errors.at(0).at(0).value<ShorteningError>().detail;
    QVERIFY(!detail.isEmpty());
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — Shortening error: ") + detail);
    QCOMPARE(tray.state(), TrayIcon::State::Error);
    // Switching stays visible under the error; only a short link ends it.
    Settings().setShorteningEnabled(!switchedOn);
    QCOMPARE(tray.state(), TrayIcon::State::Error);
    Settings().setShorteningEnabled(switchedOn);
    QCOMPARE(tray.toolTip(), QStringLiteral("Corvala — Shortening error: ") + detail);

    const QString next = link + QStringLiteral("/again");
    QGuiApplication::clipboard()->setText(next);
    if (!switchedOn) {
        monitor.shortenClipboardNow();
    }
    QTRY_COMPARE(tray.state(), idle);
    QCOMPARE(tray.toolTip(), idleToolTip);
    // Checked without waiting: the short link must already be on the clipboard when the icon
    // returns to idle.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("https://bit.ly/")));
}

void TestTrayIcon::marksStandApart_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("size");
    for (const char* state : {"on", "off"}) {
        for (const int size : {16, 22, 24, 32, 48}) {
            QTest::addRow("%s %d", state, size) << QString::fromLatin1(state) << size;
        }
    }
}

// Each mark changes a clear part of the badge at every size, keeps most of it, and the two marks
// differ from each other.
void TestTrayIcon::marksStandApart()
{
    QFETCH(QString, state);
    QFETCH(int, size);
    // Chooses the badge under the mark, and has to match the bundled picture used as the base
    // below.
    Settings().setShorteningEnabled(state == QLatin1String("on"));
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    const QColor panel(0x80, 0x80, 0x80);
    const QImage base = onPanel(bundled(state, size), panel);

    // Called directly, without a monitor or a request, since this test is about the drawing.
    tray.showError(QStringLiteral("Shortening error"), QStringLiteral("The service refused the key."));
    QCOMPARE(tray.state(), TrayIcon::State::Error);
    const QImage error = onPanel(image(tray.icon(), size), panel);
    tray.requestStarted();
    // The working mark appears after its delay, so the state is polled. It covers the error for as
    // long as the request runs.
    QTRY_COMPARE(tray.state(), TrayIcon::State::Working);
    const QImage working = onPanel(image(tray.icon(), size), panel);
    tray.requestEnded();
    // The end of a request takes away the working mark alone; the earlier error shows again.
    QCOMPARE(tray.state(), TrayIcon::State::Error);

    for (const QImage& marked : {error, working}) {
        QCOMPARE(marked.size(), QSize(size, size));
        const double changed = clearlyDifferent(base, marked);
        // At 16 px this allows 26 to 127 changed pixels out of 256: enough to notice the mark, and
        // more than half of the badge left as it was.
        QVERIFY2(changed > 0.1 && changed < 0.5, qPrintable(QString::number(changed)));
    }
    const double apart = clearlyDifferent(error, working);
    // At 16 px at least 13 of the 256 pixels must tell the two marks apart.
    QVERIFY2(apart > 0.05, qPrintable(QString::number(apart)));
}

// "No link on the clipboard" and "short already" are no failure: the icon keeps what it shows,
// the error mark of an earlier failure too.
void TestTrayIcon::nothingToShortenLeavesTheIcon()
{
    SharedSettingsFactory factory;
    TrayIcon tray(&factory, nullptr);
    DeploymentConfig config;
    config.pinnedService.kind = QStringLiteral("isgd");
    LinkMonitor monitor(
        factory.create(nullptr),
        new HttpsClient(config.httpsOptions()),
        nullptr,
        ServiceCatalogue::create(ServiceChoice::resolve(config.pinnedService, ServiceChoice(), config.defaultService)));
    AppContext::followShortenings(&monitor, &tray);
    const QString idleToolTip = tray.toolTip();
    const ShorteningError nothing{ShorteningError::Kind::Clipboard, QStringLiteral("The link is short already.")};

    emit monitor.error(nothing);
    QCOMPARE(tray.state(), TrayIcon::State::On);
    QCOMPARE(tray.toolTip(), idleToolTip);

    // A real failure first sets the error mark, so that the second clipboard message can show that
    // it neither clears nor replaces it.
    emit monitor.error({ShorteningError::Kind::Connection, QStringLiteral("Connection refused")});
    QCOMPARE(tray.state(), TrayIcon::State::Error);
    const QString errorToolTip = tray.toolTip();
    emit monitor.error(nothing);
    QCOMPARE(tray.state(), TrayIcon::State::Error);
    QCOMPARE(tray.toolTip(), errorToolTip);
}

int main(int argc, char** argv)
{
    // The same on a desktop as in CI: no window of the caller's display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must happen before the QApplication below, which picks its platform plugin while it is
        // constructed. A value set by the caller is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QSystemTrayIcon belongs to Qt Widgets, so a QGuiApplication would not be enough.
    QApplication app(argc, argv);
    TestTrayIcon test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_trayicon.moc"
