// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SparkleBackend.h"
#include "TestSupport.h"
#include "WinUpdater.h"

#include <QFile>
#include <QResource>
#include <QSslKey>
#include <QtTest>

namespace {

// Checks the calls WinUpdater makes to the update library, with a recording backend installed in
// the library's place. Each call becomes a short text in one list, so a test can compare order,
// arguments and number at once. The backend has to be installed before an updater is used and stay
// until the updater is destroyed, because the destructor makes a call as well. The last test
// leaves the updater aside and checks the signing key built into the program.
const QString AppcastUrl = QStringLiteral("https://updates.corvala.example/app/win/appcast.xml");

} // namespace

// Records the library calls in the order they come.
class RecordingBackend : public SparkleBackend
{
public:
    void setAppcastUrl(const QByteArray& url) override { calls.append(QStringLiteral("appcast ") + url); }
    void setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion) override
    {
        // One arg() call with three values fills the places in a single pass, so a "%1" inside a
        // name would not be replaced again.
        calls.append(QStringLiteral("details %1 %2 %3").arg(companyName, appName, appVersion));
    }
    void setAutomaticCheckForUpdates(int state) override { calls.append(QStringLiteral("automatic %1").arg(state)); }
    bool setDsaPubPem(const QByteArray& pem) override
    {
        // The bytes are kept apart from the call list, to be compared with the resource exactly.
        this->pem = pem;
        calls.append(QStringLiteral("key"));
        // Reports the key as accepted.
        return true;
    }
    void init() override { calls.append(QStringLiteral("init")); }
    void checkUpdateWithUi() override { calls.append(QStringLiteral("check")); }
    void cleanup() override { calls.append(QStringLiteral("cleanup")); }

    // Emptied before each test and each data row, unlike pem, which keeps the last key it was
    // given.
    QStringList calls;
    QByteArray pem;
};

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void configuresBeforeInitAndCleansUpLast();
    void everyCheckRequestMakesOneCheck_data();
    void everyCheckRequestMakesOneCheck();
    void startUpdateCallsNothing();
    void signingKeyResource();

private:
    // A member, so that it outlives the updaters, which are local to the test functions.
    RecordingBackend m_backend;
};

void TestUpdater::initTestCase()
{
    setApplicationIdentity();
    // A QSignalSpy can record a Version argument only once the type is registered.
    qRegisterMetaType<Version>();
}

void TestUpdater::init()
{
    m_backend.calls.clear();
    SparkleBackend::install(&m_backend);
}

void TestUpdater::cleanup()
{
    // Runs after the test function has returned and its updater is gone, so the updater's last
    // call still reaches the recorder.
    SparkleBackend::install(nullptr);
}

void TestUpdater::configuresBeforeInitAndCleansUpLast()
{
    // Outside the inner block, because the "Finalize" line is logged only when the updater is
    // destroyed at its end.
    LogCapture log;
    {
        WinUpdater updater(AppcastUrl, nullptr);
        // Nothing until the first check: a start that checks for nothing reads no key.
        QVERIFY(m_backend.calls.isEmpty());
        // One quiet and one ordinary check: the five setup calls come once, before the first, and
        // both kinds end in the same "check".
        updater.checkForUpdateQuietly();
        updater.checkForUpdate();
        QCOMPARE(m_backend.calls,
                 QStringList({QStringLiteral("appcast https://updates.corvala.example/app/win/appcast.xml"),
                              QStringLiteral("details corvala.net Corvala 0.13.1"),
                              QStringLiteral("automatic 0"),
                              QStringLiteral("key"),
                              QStringLiteral("init"),
                              QStringLiteral("check"),
                              QStringLiteral("check")}));
        // Opened without text mode, so the line ends stay as they are stored and the comparison is
        // byte for byte.
        QFile key(QStringLiteral(":/certs/dsa_pub.pem"));
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(m_backend.pem, key.readAll());
        QVERIFY(LogCapture::lines().contains(QStringLiteral("Debug - Initialize appcast updater")));
    }
    // The seven calls above and the one from the destructor.
    QCOMPARE(m_backend.calls.size(), 8);
    QCOMPARE(m_backend.calls.last(), QStringLiteral("cleanup"));
    QVERIFY(LogCapture::lines().contains(QStringLiteral("Debug - Finalize appcast updater")));
}

void TestUpdater::everyCheckRequestMakesOneCheck_data()
{
    QTest::addColumn<bool>("quietly");
    QTest::newRow("check") << false;
    QTest::newRow("quiet check") << true;
}

void TestUpdater::everyCheckRequestMakesOneCheck()
{
    QFETCH(bool, quietly);
    WinUpdater updater(AppcastUrl, nullptr);
    QSignalSpy found(&updater, &Updater::updateFound);
    QSignalSpy notFound(&updater, &Updater::updateNotFound);
    QSignalSpy failed(&updater, &Updater::error);
    // Drops whatever construction recorded, so the "init" counted below belongs to the first
    // check.
    m_backend.calls.clear();
    LogCapture log;

    // The counter is also the expected number: "check" stands at 1 and then 2, while "init" stays
    // at 1.
    for (int i = 1; i <= 2; ++i) {
        if (quietly) {
            updater.checkForUpdateQuietly();
        } else {
            updater.checkForUpdate();
        }
        QCOMPARE(m_backend.calls.count(QStringLiteral("check")), i);
        // Set up at the first check only.
        QCOMPARE(m_backend.calls.count(QStringLiteral("init")), 1);
    }
    QCOMPARE(LogCapture::lines().count(QStringLiteral("Debug - Check appcast updates")), 2);
    // The library presents the outcome itself.
    QCOMPARE(found.count() + notFound.count() + failed.count(), 0);
}

void TestUpdater::startUpdateCallsNothing()
{
    WinUpdater updater(AppcastUrl, nullptr);
    QSignalSpy found(&updater, &Updater::updateFound);
    QSignalSpy ready(&updater, &Updater::updateReady);
    QSignalSpy failed(&updater, &Updater::error);
    m_backend.calls.clear();
    // No check came before, so this also shows that starting an update does not set the library
    // up.
    updater.startUpdate(Version{QStringLiteral("1.4.0"), QUrl(QStringLiteral("https://corvala.example/1.4.0"))});
    QVERIFY(m_backend.calls.isEmpty());
    QCOMPARE(found.count() + ready.count() + failed.count(), 0);
}

void TestUpdater::signingKeyResource()
{
    QResource resource(QStringLiteral(":/certs/dsa_pub.pem"));
    QVERIFY(resource.isValid());
    // Has to be asked of the resource itself: QFile unpacks compressed data on reading, so the
    // checks below would not notice, while QResource::data() would give the packed bytes.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    QFile file(resource.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pem = file.readAll();
    // With two bytes for each line end: 28 for the first line, 9 x 66, 50 for the short one and 26
    // for the last. Line ends turned into a bare "\n" would leave 686.
    QCOMPARE(pem.size(), 698);
    QVERIFY(pem.endsWith("\r\n"));
    // Splitting at "\n" leaves the "\r" on each line and an empty piece at the end, 13 pieces in
    // all.
    QList<QByteArray> lines = pem.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // after the last line end
    QCOMPARE(lines.size(), 12);
    for (const QByteArray& line : qAsConst(lines)) {
        QVERIFY2(line.endsWith('\r'), line.constData());
    }
    QCOMPARE(lines.first(), QByteArray("-----BEGIN PUBLIC KEY-----\r"));
    QCOMPARE(lines.last(), QByteArray("-----END PUBLIC KEY-----\r"));
    // Full lines of 64 Base64 characters and the "\r"; the tenth holds the remaining 48.
    for (int i = 1; i <= 9; ++i) {
        QCOMPARE(lines.at(i).size(), 65);
    }
    QCOMPARE(lines.at(10).size(), 49);

    // The layout alone does not make a key: the text also has to parse as a DSA public key, or the
    // object is null.
    const QSslKey key(pem, QSsl::Dsa, QSsl::Pem, QSsl::PublicKey);
    QVERIFY(!key.isNull());
    QCOMPARE(key.algorithm(), QSsl::Dsa);
    QCOMPARE(key.type(), QSsl::PublicKey);
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
