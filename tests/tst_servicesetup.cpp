// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeploymentConfig.h"
#include "KeyStore.h"
#include "ServiceSetup.h"
#include "Settings.h"
#include "ShortenerStandIn.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

const QString Secret = QStringLiteral("user0secret0that0must0stay0in0memory");
const QString DefaultUrl = QStringLiteral("https://api-ssl.bitly.com");

ServiceChoice choiceOf(const QStringList& fields)
{
    ServiceChoice choice;
    choice.kind = fields.value(0);
    choice.url = fields.value(1);
    choice.domain = fields.value(2);
    choice.key = fields.value(3);
    return choice;
}

} // namespace

// The user's choice of service in Corvala.ini, its key outside it, and the effective choice
// under what the deployment pins.
class TestServiceSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choiceLivesUnderServiceKeys();
    void addressStaysWithItsService();
    void oldIniLoadsUnchanged();
    void resolution_data();
    void resolution();
    void keyringUnavailableKeepsKeyInMemory();
    void servicesSetUpForPatterns();
    void keyIsReadBeforeServiceIsReady();
    void summaryNamesTheServer_data();
    void summaryNamesTheServer();
    void normalisedAddress_data();
    void normalisedAddress();
    void keyFollowsCorrectedAddress_data();
    void keyFollowsCorrectedAddress();
    void pinnedKeyNeverEntersStore();
    void testShortensWithoutClipboardOrQuota_data();
    void testShortensWithoutClipboardOrQuota();
    void testAsksForWhatIsMissing();

private:
    QString iniPath() const;
    QByteArray ini() const;
    std::unique_ptr<ServiceSetup>
    makeSetup(const ServiceChoice& pinned = {}, const ServiceChoice& defaults = {}, const HttpsOptions& options = {});

    Settings* m_settings = nullptr;
    KeyStore* m_keyStore = nullptr;
    ServiceChoice m_defaults;
    QTemporaryDir m_dir;
};

void TestServiceSetup::initTestCase()
{
    setApplicationIdentity();
    QVERIFY2(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QLatin1String("corvala-test")),
             "run through tests/isolated");
    m_defaults.kind = QStringLiteral("bitly");
    m_defaults.url = DefaultUrl;
}

void TestServiceSetup::init()
{
    QSettings store(QSettings::IniFormat,
                    QSettings::UserScope,
                    QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
    store.clear();
    store.sync();
    delete m_settings;
    delete m_keyStore;
    m_settings = new Settings(this);
    m_keyStore = new KeyStore(QCoreApplication::organizationName(), this);
}

void TestServiceSetup::cleanup()
{
    // Every read has been answered, so none is left running when the program ends.
    QTRY_COMPARE(m_keyStore->pendingJobs(), 0);
}

QString TestServiceSetup::iniPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
}

QByteArray TestServiceSetup::ini() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<ServiceSetup>
TestServiceSetup::makeSetup(const ServiceChoice& pinned, const ServiceChoice& defaults, const HttpsOptions& options)
{
    return std::make_unique<ServiceSetup>(
        m_settings, m_keyStore, pinned, defaults.kind.isEmpty() ? m_defaults : defaults, options);
}

void TestServiceSetup::choiceLivesUnderServiceKeys()
{
    auto setup = makeSetup();
    setup->setKind(QStringLiteral("shlink"));
    setup->setUrl(QStringLiteral("https://s.example.org"));
    // An address the screen rejects is never stored.
    setup->setUrl(QStringLiteral("ftp://s.example.org"));
    setup->setKind(QStringLiteral("bitly"));
    setup->setDomain(QStringLiteral("b.example"));
    setup->setKind(QStringLiteral("shlink"));

    const QByteArray content = ini();
    QVERIFY2(content.contains("[service]\ndomain=b.example\nkind=shlink\nurl=https://s.example.org\n"), content);

    // A new run reads the same choice.
    Settings settings;
    ServiceSetup again(&settings, m_keyStore, {}, m_defaults, {});
    QCOMPARE(again.kind(), QStringLiteral("shlink"));
    QCOMPARE(again.url(), QStringLiteral("https://s.example.org"));
    QCOMPARE(again.summary(), QStringLiteral("Shlink · s.example.org"));
}

void TestServiceSetup::addressStaysWithItsService()
{
    auto setup = makeSetup();
    setup->setKind(QStringLiteral("shlink"));
    setup->setUrl(QStringLiteral("https://s.example.org"));
    // Neither a public service nor another self-hosted one is sent to the Shlink server.
    for (const QString& other : {QStringLiteral("isgd"), QStringLiteral("bitly"), QStringLiteral("kutt")}) {
        setup->setKind(other);
        QCOMPARE(setup->kind(), other);
        QVERIFY2(setup->choice().url != QStringLiteral("https://s.example.org"), qPrintable(other));
    }
    QCOMPARE(setup->choice().url, QString());
    QVERIFY(setup->incomplete());
    setup->setKind(QStringLiteral("isgd"));
    setup->setUrl(QStringLiteral("https://v.gd"));

    // Each finds its own again, in this run and the next.
    setup->setKind(QStringLiteral("shlink"));
    QCOMPARE(setup->url(), QStringLiteral("https://s.example.org"));
    Settings settings;
    ServiceSetup again(&settings, m_keyStore, {}, m_defaults, {});
    QCOMPARE(again.url(), QStringLiteral("https://s.example.org"));
    again.setKind(QStringLiteral("isgd"));
    QCOMPARE(again.url(), QStringLiteral("https://v.gd"));
    QCOMPARE(again.summary(), QStringLiteral("is.gd · v.gd"));
}

void TestServiceSetup::oldIniLoadsUnchanged()
{
    const QByteArray old = "[General]\nstart_on_login=true\nnotifications=false\ncheck_update_on_startup=false\n"
                           "link_hammer=false\nsubdomains_disabled=true\nr1=1700000000\nr2=57\n\n"
                           "[clips]\n1\\url=example.com\n2\\url=*.example.org\nsize=2\n";
    QDir().mkpath(QFileInfo(iniPath()).path());
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(old), old.size());
    file.close();

    Settings settings;
    ServiceSetup setup(&settings, m_keyStore, {}, m_defaults, {});
    QCOMPARE(ini(), old);
    QCOMPARE(setup.kind(), QStringLiteral("bitly"));
    QCOMPARE(setup.url(), DefaultUrl);
    QCOMPARE(setup.summary(), QStringLiteral("Bitly"));

    setup.setKind(QStringLiteral("isgd"));
    QVERIFY(settings.startOnLoginEnabled());
    QVERIFY(!settings.notificationsEnabled());
    QVERIFY(!settings.checkUpdateOnStartup());
    QVERIFY(!settings.shorteningEnabled());
    QVERIFY(settings.subdomainsDisabled());
    QCOMPARE(settings.leasingStartUtc(), 1700000000u);
    QCOMPARE(settings.queriesLeft(), 57u);
    QCOMPARE(settings.patternStrings(), QStringList({"example.com", "*.example.org"}));
    QCOMPARE(settings.serviceKind(), QStringLiteral("isgd"));
}

void TestServiceSetup::resolution_data()
{
    QTest::addColumn<QStringList>("pinned");
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QStringList>("expected");

    const QString shlink = QStringLiteral("shlink");
    QTest::newRow("nothing chosen: the defaults") << QStringList() << QStringList() << QStringList{"bitly", DefaultUrl};
    QTest::newRow("the user's choice") << QStringList() << QStringList{shlink, "https://s.example.org"}
                                       << QStringList{shlink, "https://s.example.org"};
    QTest::newRow("pinned kind drops the user's fields of another kind")
        << QStringList{shlink} << QStringList{"yourls", "https://y.example.org"} << QStringList{shlink, ""};
    QTest::newRow("pinned server over the user's")
        << QStringList{shlink, "https://pinned.example.org"} << QStringList{shlink, "https://user.example.org"}
        << QStringList{shlink, "https://pinned.example.org"};
    QTest::newRow("user's domain under a pinned kind") << QStringList{"bitly"} << QStringList{"bitly", "", "b.example"}
                                                       << QStringList{"bitly", DefaultUrl, "b.example"};
}

void TestServiceSetup::resolution()
{
    QFETCH(QStringList, pinned);
    QFETCH(QStringList, user);
    QFETCH(QStringList, expected);
    m_settings->setServiceKind(user.value(0));
    m_settings->setServiceUrl(user.value(1));
    m_settings->setServiceDomain(user.value(2));

    auto setup = makeSetup(choiceOf(pinned));
    const ServiceChoice choice = setup->choice();
    QCOMPARE(choice.kind, expected.value(0));
    QCOMPARE(choice.url, expected.value(1));
    QCOMPARE(choice.domain, expected.value(2));
    QCOMPARE(setup->kindPinned(), !pinned.value(0).isEmpty());
    QCOMPARE(setup->urlPinned(), !pinned.value(1).isEmpty());

    // What is pinned cannot be changed from the screen.
    const QByteArray before = ini();
    if (setup->kindPinned()) {
        setup->setKind(QStringLiteral("isgd"));
    }
    if (setup->urlPinned()) {
        setup->setUrl(QStringLiteral("https://other.example.org"));
    }
    QCOMPARE(setup->choice().kind, expected.value(0));
    QCOMPARE(setup->choice().url, expected.value(1));
    QCOMPARE(ini(), before);
}

void TestServiceSetup::keyringUnavailableKeepsKeyInMemory()
{
    // tests/isolated leaves no session bus, so no keyring answers.
    LogCapture log;
    auto setup = makeSetup();
    QTRY_VERIFY(setup->isReady());
    QVERIFY(!setup->keyringAvailable());
    QVERIFY(setup->incomplete());

    setup->setKey(Secret);
    QCOMPARE(setup->key(), Secret);
    QCOMPARE(setup->choice().key, Secret);
    QVERIFY(!setup->incomplete());

    // Another service has its own key; back on Bitly the key comes back from memory.
    setup->setKind(QStringLiteral("shlink"));
    QTRY_VERIFY(setup->isReady());
    QCOMPARE(setup->key(), QString());
    setup->setKind(QStringLiteral("bitly"));
    QVERIFY(!setup->isReady());
    QTRY_COMPARE(setup->key(), Secret);

    QVERIFY(!ini().isEmpty());
    QVERIFY(!ini().contains(Secret.toUtf8()));
    QVERIFY(log.contains(QStringLiteral("keys are kept in memory")));
    QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(Secret));
}

void TestServiceSetup::servicesSetUpForPatterns()
{
    // No keyring answers here: the keys stay in memory, each under its service's entry.
    auto setup = makeSetup();
    QTRY_VERIFY(setup->isReady());
    setup->setKey(QStringLiteral("bitly-key"));
    QCOMPARE(setup->configured().size(), 1);

    // Bitly stays set up; a Shlink server takes its place on the screen.
    setup->addService();
    QCOMPARE(setup->kind(), QStringLiteral("shlink"));
    setup->setUrl(QStringLiteral("https://s.corp.example"));
    setup->setKey(QStringLiteral("work-key"));
    QTRY_VERIFY(setup->isReady());
    const QString work = QStringLiteral("shlink https://s.corp.example");
    const QVariantList configured = setup->configured();
    QCOMPARE(configured.size(), 2);
    QCOMPARE(configured.at(0).toMap().value(QStringLiteral("id")).toString(), work);
    QVERIFY(configured.at(0).toMap().value(QStringLiteral("isDefault")).toBool());
    const QString bitly = configured.at(1).toMap().value(QStringLiteral("id")).toString();
    QCOMPARE(bitly, ServiceSetup::serviceId({QStringLiteral("bitly"), DefaultUrl, QString(), QString()}));
    QHash<QString, ServiceChoice> choices = setup->choicesById();
    QCOMPARE(choices.value(bitly).key, QStringLiteral("bitly-key"));
    QCOMPARE(choices.value(work).key, QStringLiteral("work-key"));
    QCOMPARE(choices.value(work).url, QStringLiteral("https://s.corp.example"));
    QVERIFY(!ini().contains("bitly-key"));
    QVERIFY(!ini().contains("work-key"));

    // Bitly in use again; Shlink stays for the patterns, as the next start finds it.
    setup->makeDefault(bitly);
    QTRY_VERIFY(setup->isReady());
    QCOMPARE(setup->kind(), QStringLiteral("bitly"));
    QCOMPARE(setup->key(), QStringLiteral("bitly-key"));
    auto again = makeSetup();
    QTRY_VERIFY(again->isReady());
    QCOMPARE(again->kind(), QStringLiteral("bitly"));
    QCOMPARE(again->choicesById().value(work).key, QStringLiteral("work-key"));

    // Removed, it is no pattern's service any more.
    m_settings->addPattern(QStringLiteral("corp.example"));
    m_settings->setPatternService(QStringLiteral("corp.example"), work);
    QCOMPARE(m_settings->patternService(QStringLiteral("corp.example")), work);
    setup->removeService(work);
    QCOMPARE(setup->configured().size(), 1);
    QVERIFY(!setup->choicesById().contains(work));
    QCOMPARE(m_settings->patternService(QStringLiteral("corp.example")), QString());
}

void TestServiceSetup::summaryNamesTheServer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("summary");

    QTest::newRow("host") << "shlink"
                          << "https://s.example.org"
                          << "Shlink · s.example.org";
    QTest::newRow("port of its own") << "shlink"
                                     << "https://127.0.0.1:8443/"
                                     << "Shlink · 127.0.0.1:8443";
    QTest::newRow("default port") << "shlink"
                                  << "https://S.example.org:443"
                                  << "Shlink · s.example.org";
    QTest::newRow("is.gd") << "isgd" << QString() << "is.gd";
    QTest::newRow("is.gd chosen") << "isgd"
                                  << "https://is.gd"
                                  << "is.gd";
    QTest::newRow("v.gd") << "isgd"
                          << "https://v.gd"
                          << "is.gd · v.gd";
}

void TestServiceSetup::summaryNamesTheServer()
{
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QFETCH(QString, summary);
    auto setup = makeSetup();
    setup->setKind(kind);
    if (!url.isEmpty()) {
        setup->setUrl(url);
        QCOMPARE(setup->choice().url, url);
    }
    QCOMPARE(setup->summary(), summary);
    // The servers the screen offers to choose from: is.gd's two, none for the others.
    for (const QVariant& service : ServiceSetup::services()) {
        const QVariantMap map = service.toMap();
        if (map.value(QStringLiteral("kind")) == kind) {
            const QVariantList hosts = map.value(QStringLiteral("hosts")).toList();
            QStringList urls;
            for (const QVariant& host : hosts) {
                urls.append(host.toMap().value(QStringLiteral("url")).toString());
            }
            QCOMPARE(urls,
                     kind == QLatin1String("isgd")
                         ? QStringList({QStringLiteral("https://is.gd"), QStringLiteral("https://v.gd")})
                         : QStringList());
        }
    }
}

void TestServiceSetup::normalisedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("normalised");

    const QString plain = QStringLiteral("https://s.example.org");
    QTest::newRow("as it is") << plain << plain;
    QTest::newRow("trailing slash") << "https://s.example.org/" << plain;
    QTest::newRow("upper case") << "HTTPS://S.Example.ORG" << plain;
    QTest::newRow("default port") << "https://s.example.org:443/" << plain;
    QTest::newRow("other port kept") << "https://s.example.org:8443/"
                                     << "https://s.example.org:8443";
    QTest::newRow("http default port") << "http://s.example.org:80"
                                       << "http://s.example.org";
    QTest::newRow("prefix keeps its case") << "https://S.example.org/Short/"
                                           << "https://s.example.org/Short";
    QTest::newRow("no address") << "not an address"
                                << "not an address";
    QTest::newRow("empty") << QString() << QString();
}

void TestServiceSetup::normalisedAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, normalised);
    QCOMPARE(ServiceSetup::normalisedAddress(address), normalised);
    QCOMPARE(ServiceSetup::keyEntry(QStringLiteral("shlink"), address),
             ServiceSetup::keyEntry(QStringLiteral("shlink"), normalised));
}

void TestServiceSetup::keyFollowsCorrectedAddress_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("trailing slash added") << "https://s.example.org"
                                          << "https://s.example.org/";
    QTest::newRow("host in upper case") << "https://s.example.org"
                                        << "https://S.EXAMPLE.org";
    QTest::newRow("localhost for the address") << "https://127.0.0.1:8443"
                                               << "https://localhost:8443";
    QTest::newRow("port fixed") << "https://s.example.org:8443"
                                << "https://s.example.org:9443";
}

// The key on the screen stays with the service in use when its address is corrected; the
// keyring keeps it under the new address only.
void TestServiceSetup::keyFollowsCorrectedAddress()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto setup = makeSetup();
    setup->setKind(QStringLiteral("shlink"));
    setup->setUrl(from);
    QTRY_VERIFY(setup->isReady());
    setup->setKey(Secret);
    QVERIFY(!setup->incomplete());

    setup->setUrl(to);
    QCOMPARE(setup->url(), to);
    QVERIFY(setup->isReady());
    QCOMPARE(setup->key(), Secret);
    QCOMPARE(setup->choice().key, Secret);
    QVERIFY(!setup->incomplete());

    // A later run on the new address finds the key; the old address has none left.
    auto later = makeSetup();
    QTRY_VERIFY(later->isReady());
    QCOMPARE(later->url(), to);
    QCOMPARE(later->key(), Secret);
    if (ServiceSetup::keyEntry(QStringLiteral("shlink"), from)
        != ServiceSetup::keyEntry(QStringLiteral("shlink"), to)) {
        QString left = QStringLiteral("unread");
        m_keyStore->read(ServiceSetup::keyEntry(QStringLiteral("shlink"), from),
                         [&left](const QString& key) { left = key; });
        QTRY_COMPARE(left, QString());
    }
}

void TestServiceSetup::keyIsReadBeforeServiceIsReady()
{
    auto setup = makeSetup();
    QSignalSpy choiceChanged(setup.get(), &ServiceSetup::choiceChanged);
    QVERIFY(!setup->isReady());
    QVERIFY(choiceChanged.wait());
    QVERIFY(setup->isReady());

    // is.gd needs no key: ready at once.
    setup->setKind(QStringLiteral("isgd"));
    QVERIFY(setup->isReady());
    QVERIFY(!setup->incomplete());
}

void TestServiceSetup::pinnedKeyNeverEntersStore()
{
    // The store first finds that no keyring answers, so a write would land in its memory.
    QString probe = QStringLiteral("unread");
    m_keyStore->read(QStringLiteral("probe"), [&probe](const QString& key) { probe = key; });
    QTRY_VERIFY(probe.isEmpty());
    QVERIFY(!m_keyStore->keyringAvailable());

    auto setup = makeSetup(choiceOf({"bitly", "", "", "pinned0secret"}));
    QVERIFY(setup->isReady());
    QVERIFY(setup->keyPinned());
    QCOMPARE(setup->key(), QString());
    setup->setKey(Secret);
    QCOMPARE(setup->choice().key, QStringLiteral("pinned0secret"));

    QString stored = QStringLiteral("unread");
    m_keyStore->read(ServiceSetup::keyEntry(QStringLiteral("bitly"), DefaultUrl),
                     [&stored](const QString& key) { stored = key; });
    QTRY_VERIFY(stored != QLatin1String("unread"));
    QCOMPARE(stored, QString());
}

void TestServiceSetup::testShortensWithoutClipboardOrQuota_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("requests");

    // Plainly a yes or a no first; what is missing is asked for on this screen, not in "Settings".
    QTest::newRow("short link") << Secret << 0 << true << "Works: https://b.example/" << 1;
    QTest::newRow("the service's own error")
        << Secret << 403 << false
        << "Failed: The shortening service refused the access key. The service said: "
           "FORBIDDEN"
        << 1;
    QTest::newRow("no key: nothing is sent")
        << QString() << 0 << false << "Failed: Enter the API key or token above." << 0;
}

void TestServiceSetup::testShortensWithoutClipboardOrQuota()
{
    QFETCH(QString, key);
    QFETCH(int, status);
    QFETCH(bool, succeeded);
    QFETCH(QString, result);
    QFETCH(int, requests);

    const QString certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    if (!QFile::exists(certificate)) {
        QVERIFY(ShortenerStandIn::createCertificate(certificate, m_dir.filePath(QStringLiteral("key.pem"))));
    }
    ShortenerStandIn standIn;
    QVERIFY(standIn.listen(certificate, m_dir.filePath(QStringLiteral("key.pem"))));
    if (status != 0) {
        standIn.enqueue({status, R"({"message":"FORBIDDEN"})", 0, ShortenerStandIn::Mode::Answer});
    }
    DeploymentConfig config;
    config.caCertsPath = certificate;
    config.timeoutMs = 30000;

    const QString copied = QStringLiteral("https://example.com/copied-before");
    QGuiApplication::clipboard()->setText(copied);
    ServiceChoice defaults;
    defaults.kind = QStringLiteral("bitly");
    defaults.url = QStringLiteral("https://127.0.0.1:%1").arg(standIn.serverPort());
    auto setup = makeSetup({}, defaults, config.httpsOptions());
    LogCapture log;

    // The screen's values, not the stored ones: nothing is stored here.
    setup->test(QStringLiteral("bitly"), QString(), QStringLiteral("b.example"), key);
    QTRY_VERIFY(!setup->testing());
    QCOMPARE(setup->testSucceeded(), succeeded);
    QVERIFY2(setup->testResult().startsWith(result), qPrintable(setup->testResult()));
    QVERIFY(!setup->testResult().contains(QStringLiteral("Settings")));
    QCOMPARE(standIn.requests().size(), requests);
    if (requests > 0) {
        const ShortenerStandIn::Request request = standIn.requests().constFirst();
        QCOMPARE(request.headers.value("authorization"), "Bearer " + key.toUtf8());
        QVERIFY(request.body.contains("\"long_url\":\"https://example.com/\""));
        QVERIFY(request.body.contains("\"domain\":\"b.example\""));
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(m_settings->queriesLeft(), 0u);
    QCOMPARE(m_settings->leasingStartUtc(), 0u);
    QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(Secret));

    // A result belongs to the values it was run with: a changed key or domain, or another
    // service, starts without it.
    QSignalSpy testChanged(setup.get(), &ServiceSetup::testChanged);
    setup->setDomain(QStringLiteral("c.example"));
    QCOMPARE(setup->testResult(), QString());
    QVERIFY(!setup->testSucceeded());
    QCOMPARE(testChanged.size(), 1);
    setup->test(QStringLiteral("bitly"), QString(), QString(), QString());
    QVERIFY(!setup->testResult().isEmpty());
    setup->setKey(QStringLiteral("changed0key"));
    QCOMPARE(setup->testResult(), QString());
    setup->test(QStringLiteral("bitly"), QString(), QString(), QString());
    testChanged.clear();
    setup->setKind(QStringLiteral("isgd"));
    QCOMPARE(setup->testResult(), QString());
    QCOMPARE(testChanged.size(), 1);
}

// A self-hosted service without its address: the screen asks for it there.
void TestServiceSetup::testAsksForWhatIsMissing()
{
    auto setup = makeSetup({});
    setup->test(QStringLiteral("shlink"), QString(), QString(), QStringLiteral("a0key"));
    QVERIFY(!setup->testSucceeded());
    QCOMPARE(setup->testResult(), QStringLiteral("Failed: Enter the address of your server above."));
}

QTEST_MAIN(TestServiceSetup)
#include "tst_servicesetup.moc"
