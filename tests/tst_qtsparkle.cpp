// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeploymentConfig.h"
#include "LocalHttpsServer.h"
#include "QtSparkle.h"
#include "TestSupport.h"
#include "UpdateDialog.h"
#include "WinUpdater.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Stands in for the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    // initTestCase() registers this method by name with QDesktopServices, which can invoke it only
    // as a slot.
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

// newerVersionOffersDownload() goes through WinUpdater and the backend installed by init(); the
// other cases make their own QtSparkle. They share m_server, whose answers init() resets but whose
// request and connection counts run on, so cases compare those with a value taken at their start.
// Outcomes are read from the log, the visible dialog, the server's counts and the recorded
// addresses.
class TestQtSparkle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newerVersionOffersDownload();
    void laterClosesWithoutDownload();
    void noDialogWithoutNewerVersion_data();
    void noDialogWithoutNewerVersion();
    void redirects_data();
    void redirects();
    void checkWhileRunningIsIgnored();
    void cleanupCancelsRunningCheck();
    void nothingSentWithoutUsableSource_data();
    void nothingSentWithoutUsableSource();

private:
    static QByteArray appcast(const QString& enclosureAttributes,
                              const QString& itemElements = QString(),
                              const QString& link = QStringLiteral("https://corvala.example/download"));
    void configure(QtSparkle& sparkle, const QByteArray& url);
    static UpdateDialog* shownDialog();

    LocalHttpsServer m_server;
    // The application's HTTPS options, trusting the test server, and its update source.
    HttpsOptions m_trusting;
    QString m_appcastUrl;
    std::unique_ptr<QtSparkle> m_backend;
    UrlRecorder m_browser;
};

// The enclosure attributes fill %1, further item elements %2 and the link %3. One arg() call takes
// all three, so a percent sign inside one argument is not mistaken for a placeholder. Empty
// attributes give an item without any version.
QByteArray TestQtSparkle::appcast(const QString& enclosureAttributes, const QString& itemElements, const QString& link)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Corvala</title>
    <item>
      <title>Corvala update</title>
      <link>%3</link>
      %2
      <enclosure url="https://corvala.example/corvala.exe" length="1" type="application/octet-stream" %1/>
    </item>
  </channel>
</rss>
)")
        .arg(enclosureAttributes, itemElements, link)
        .toUtf8();
}

void TestQtSparkle::initTestCase()
{
    setApplicationIdentity();
    QVERIFY(m_server.start());
    DeploymentConfig deployment = DeploymentConfig::load();
    deployment.caCertsPath = m_server.certificatePath();
    m_trusting = deployment.httpsOptions();
    m_appcastUrl = m_server.url(QStringLiteral("/app/win/appcast.xml")).toString();
    // From here on, opening an https address calls m_browser.open() instead of starting a browser.
    // Other schemes are not redirected.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
}

void TestQtSparkle::init()
{
    // As the application does: the library's functions run on a backend made with its options.
    m_backend = std::make_unique<QtSparkle>(m_trusting, true);
    SparkleBackend::install(m_backend.get());
    m_server.setHoldResponses(false);
    m_server.setRedirect(QString(), QByteArray());
    // The default answer offers 1.4.0, so a case that sets no response of its own meets a newer
    // version.
    m_server.setResponse(200, appcast(QStringLiteral(R"(sparkle:version="1.4.0")")));
    m_browser.urls.clear();
}

void TestQtSparkle::cleanup()
{
    // The backend is uninstalled before it is destroyed, so the library's functions are not left
    // with a pointer to a deleted object.
    SparkleBackend::install(nullptr);
    m_backend.reset();
    // A case may end with its dialog open, which shownDialog() would then find in the next case.
    // The list is returned by value, so deleting widgets does not disturb the loop.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<UpdateDialog*>(widget)) {
            delete widget;
        }
    }
}

// Everything is set before init(), and automatic checks are off so that only a case's own call
// starts one. The installed version is 0.13.1, against which the appcasts' versions are judged.
void TestQtSparkle::configure(QtSparkle& sparkle, const QByteArray& url)
{
    sparkle.setAppcastUrl(url);
    sparkle.setAppDetails(QStringLiteral("corvala.net"), QStringLiteral("Corvala"), QStringLiteral("0.13.1"));
    sparkle.setAutomaticCheckForUpdates(0);
    sparkle.init();
}

// Visibility matters because a closed dialog can exist until the event loop deletes it. Null means
// that none is shown.
UpdateDialog* TestQtSparkle::shownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<UpdateDialog*>(widget);
        if (dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

void TestQtSparkle::newerVersionOffersDownload()
{
    // The whole chain the application uses: the updater, the library's functions, the real check.
    m_server.setResponse(200,
                         appcast(QStringLiteral(R"(sparkle:version="1.4.0.812" sparkle:shortVersionString="1.4.0")"),
                                 QString(),
                                 QStringLiteral("https://corvala.example/releases/1.4.0")));
    const int requestsBefore = m_server.requestPaths().size();
    WinUpdater updater(m_appcastUrl, nullptr);
    updater.checkForUpdate();
    QTRY_VERIFY(shownDialog());
    UpdateDialog* dialog = shownDialog();
    // Only the paths added since the start are compared, which also proves that one click of the
    // updater makes one request.
    QCOMPARE(m_server.requestPaths().mid(requestsBefore), QStringList{QStringLiteral("/app/win/appcast.xml")});
    QVERIFY(!dialog->isModal());

    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    QVERIFY2(texts.contains(QStringLiteral("A new version of Corvala is available")), qPrintable(texts.join('|')));
    QVERIFY2(texts.join('|').contains(QStringLiteral("1.4.0")), qPrintable(texts.join('|')));
    QVERIFY2(!texts.join('|').contains(QStringLiteral("812")), "the short version string is the one shown");

    // Becomes null when the dialog is deleted, which lets the end of the case tell deletion from
    // mere hiding.
    QPointer<UpdateDialog> guard(dialog);
    auto* download = dialog->findChild<QPushButton*>(QStringLiteral("download"));
    QVERIFY(download);
    QCOMPARE(download->text(), QStringLiteral("Download"));
    download->click();
    // The address opened is the item's link, not the enclosure's address of the executable.
    QCOMPARE(m_browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://corvala.example/releases/1.4.0"))});
    QTRY_VERIFY(guard.isNull());
}

void TestQtSparkle::laterClosesWithoutDownload()
{
    QtSparkle sparkle(m_trusting, true);
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    QTRY_VERIFY(shownDialog());
    QPointer<UpdateDialog> dialog(shownDialog());
    auto* later = dialog->findChild<QPushButton*>(QStringLiteral("later"));
    QVERIFY(later);
    QCOMPARE(later->text(), QStringLiteral("Later"));
    later->click();
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(m_browser.urls.isEmpty());
}

void TestQtSparkle::noDialogWithoutNewerVersion_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("expectedLog");

    // Every row ends without a dialog, so the log message is what tells the reasons apart.
    const QString upToDate = QStringLiteral("No newer version");
    const QString malformed = QStringLiteral("Malformed appcast");
    const QString failed = QStringLiteral("Update check failed");
    QTest::newRow("same version") << 200 << appcast(QStringLiteral(R"(sparkle:version="0.13.1")")) << true << upToDate;
    // Compared as numbers, 0.9 is older than 0.13.1 because 9 is less than 13; compared as text it
    // would count as newer.
    QTest::newRow("older version") << 200 << appcast(QStringLiteral(R"(sparkle:version="0.9")")) << true << upToDate;
    // The version attribute alone decides: it equals the installed 0.13.1, and the 2.0 meant for
    // display offers nothing.
    QTest::newRow("newer only in the short string")
        << 200 << appcast(QStringLiteral(R"(sparkle:version="0.13.1" sparkle:shortVersionString="2.0")")) << true
        << upToDate;
    QTest::newRow("no items") << 200 << QByteArray("<rss version=\"2.0\"><channel/></rss>") << true << upToDate;
    QTest::newRow("not XML") << 200 << QByteArray("this is not an appcast") << true << malformed;
    // The first 300 bytes end inside the enclosure's url, before its version attribute, so the XML
    // breaks off in the middle of a tag.
    QTest::newRow("cut short") << 200 << appcast(QStringLiteral(R"(sparkle:version="1.4.0")")).left(300) << true
                               << malformed;
    QTest::newRow("item without version") << 200 << appcast(QString()) << true << malformed;
    QTest::newRow("version with a suffix")
        << 200 << appcast(QStringLiteral(R"(sparkle:version="1.4.0-beta")")) << true << malformed;
    QTest::newRow("link that is not a web page")
        << 200 << appcast(QStringLiteral(R"(sparkle:version="1.4.0")"), QString(), QStringLiteral("file:///etc/passwd"))
        << true << malformed;
    QTest::newRow("download over plain HTTP")
        << 200
        << appcast(
               QStringLiteral(R"(sparkle:version="1.4.0")"), QString(), QStringLiteral("http://corvala.example/1.4"))
        << true
        << QStringLiteral(
               "Warning - Update without an HTTPS download ignored \"1.4.0\" \"http://corvala.example/1.4\"");
    // The body would offer 1.4.0, so this row shows that the status is respected and the body not
    // used.
    QTest::newRow("server error") << 500 << appcast(QStringLiteral(R"(sparkle:version="1.4.0")")) << true << failed;
    QTest::newRow("untrusted certificate")
        << 200 << appcast(QStringLiteral(R"(sparkle:version="1.4.0")")) << false << failed;
}

void TestQtSparkle::noDialogWithoutNewerVersion()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, trusted);
    QFETCH(QString, expectedLog);

    HttpsOptions options = m_trusting;
    if (!trusted) {
        // Without these two the options no longer carry the test server's certificate, so the
        // connection must fail although the appcast is good.
        options.caFile.clear();
        options.extraRoots = nullptr;
    }
    m_server.setResponse(status, body);
    LogCapture log;
    QtSparkle sparkle(options, true);
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    // Checked before the event loop runs again. Had no check started, the wait on the next line
    // would pass at once and prove nothing.
    QVERIFY(sparkle.isChecking());
    QTRY_VERIFY(!sparkle.isChecking());
    QVERIFY2(LogCapture::contains(expectedLog), qPrintable(LogCapture::lines().join('\n')));
    // Gives a dialog queued at the end of the check the chance to appear before its absence is
    // asserted.
    QCoreApplication::processEvents();
    QVERIFY(!shownDialog());
}

void TestQtSparkle::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("offered");
    // Includes the first request: 2 means one redirect followed, 1 a redirect refused, and 6 five
    // followed before the sixth answer ends the check.
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("expectedLog");

    QTest::newRow("to another path") << QByteArray("/moved/appcast.xml") << true << 2 << "Found new version";
    QTest::newRow("to an absolute address")
        << m_server.url(QStringLiteral("/moved/appcast.xml")).toEncoded() << true << 2 << "Found new version";
    QByteArray plain = m_server.url(QStringLiteral("/moved/appcast.xml")).toEncoded();
    // Host, port and path stay the same, so the scheme alone is the reason for refusal.
    plain.replace("https:", "http:");
    QTest::newRow("away from HTTPS") << plain << false << 1 << "redirected away from HTTPS";
    // Each answer sends the check to the same address again.
    QTest::newRow("in a circle") << QByteArray("/appcast.xml") << false << 6 << "too many redirects";
}

void TestQtSparkle::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, offered);
    QFETCH(int, requests);
    QFETCH(QString, expectedLog);

    // Only /appcast.xml redirects. A check that arrives at /moved/appcast.xml gets the 1.4.0
    // answer set by init().
    m_server.setRedirect(QStringLiteral("/appcast.xml"), location);
    const int requestsBefore = m_server.requestPaths().size();
    LogCapture log;
    QtSparkle sparkle(m_trusting, true);
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    QTRY_VERIFY(!sparkle.isChecking());
    QVERIFY2(LogCapture::contains(expectedLog), qPrintable(LogCapture::lines().join('\n')));
    QCOMPARE(m_server.requestPaths().size() - requestsBefore, requests);
    QCoreApplication::processEvents();
    QCOMPARE(shownDialog() != nullptr, offered);
}

void TestQtSparkle::checkWhileRunningIsIgnored()
{
    // Held answers keep the first check running for the whole case. The second call comes before
    // the server has seen a request and the third after it, so both stages are covered.
    m_server.setHoldResponses(true);
    const int connectionsBefore = m_server.connectionCount();
    QSignalSpy requests(&m_server, &LocalHttpsServer::requestReceived);
    LogCapture log;
    QtSparkle sparkle(m_trusting, true);
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    sparkle.checkUpdateWithUi();
    QVERIFY(requests.wait());
    sparkle.checkUpdateWithUi();
    QCoreApplication::processEvents();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(m_server.connectionCount(), connectionsBefore + 1);
    QVERIFY(LogCapture::contains(QStringLiteral("Update check already running")));
    // The server never answers this check, so it is ended here while the log capture and the spy
    // still exist.
    sparkle.cleanup();
}

void TestQtSparkle::cleanupCancelsRunningCheck()
{
    m_server.setHoldResponses(true);
    QSignalSpy requests(&m_server, &LocalHttpsServer::requestReceived);
    LogCapture log;
    QtSparkle sparkle(m_trusting, true);
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    // Waits until the request has reached the server, so the cancellation meets a check that is
    // really under way.
    QVERIFY(requests.wait());
    QVERIFY(sparkle.isChecking());
    sparkle.cleanup();
    QVERIFY(!sparkle.isChecking());
    QVERIFY(LogCapture::contains(QStringLiteral("Update check cancelled")));

    // The cancelled check leaves nothing behind: a new run checks afresh.
    m_server.setHoldResponses(false);
    // Configures the same object again, including init(), since cleanup() ended the earlier run.
    configure(sparkle, m_server.url(QStringLiteral("/appcast.xml")).toEncoded());
    sparkle.checkUpdateWithUi();
    QTRY_VERIFY(shownDialog());
    // The spy spans both runs: one request from the cancelled check and one from the new one.
    QCOMPARE(requests.count(), 2);
}

void TestQtSparkle::nothingSentWithoutUsableSource_data()
{
    QTest::addColumn<bool>("checksEnabled");
    QTest::addColumn<bool>("initialized");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("expectedLog");

    const QByteArray https = m_server.url(QStringLiteral("/appcast.xml")).toEncoded();
    QByteArray plain = https;
    plain.replace("https:", "http:");
    // Each row spoils a single condition and keeps the others good, so the message expected can
    // come only from that condition.
    QTest::newRow("no update source") << true << true << QByteArray() << "No update source is configured";
    QTest::newRow("checks switched off") << false << true << https << "Update check is switched off";
    QTest::newRow("plain HTTP source") << true << true << plain << "Update source is not an HTTPS address";
    QTest::newRow("not initialized") << true << false << https << "Update check before initialization ignored";
}

void TestQtSparkle::nothingSentWithoutUsableSource()
{
    QFETCH(bool, checksEnabled);
    QFETCH(bool, initialized);
    QFETCH(QByteArray, url);
    QFETCH(QString, expectedLog);

    const int connectionsBefore = m_server.connectionCount();
    LogCapture log;
    QtSparkle sparkle(m_trusting, checksEnabled);
    // Set up by hand instead of through configure(), which would call init() in the row that must
    // go without it.
    sparkle.setAppcastUrl(url);
    sparkle.setAppDetails(QStringLiteral("corvala.net"), QStringLiteral("Corvala"), QStringLiteral("0.13.1"));
    if (initialized) {
        sparkle.init();
    }
    sparkle.checkUpdateWithUi();
    // A refusal takes effect within the call itself, so no waiting is needed here or for the log
    // message.
    QVERIFY(!sparkle.isChecking());
    QVERIFY2(LogCapture::contains(expectedLog), qPrintable(LogCapture::lines().join('\n')));
    // Lets a connection that was started after all reach the server, so that the count below would
    // show it.
    QCoreApplication::processEvents();
    QCOMPARE(m_server.connectionCount(), connectionsBefore);
    QVERIFY(!shownDialog());
}

// The dialogs are widgets and need a QApplication, which this macro creates when QtWidgets is in
// use.
QTEST_MAIN(TestQtSparkle)
#include "tst_qtsparkle.moc"
