// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeploymentConfig.h"
#include "FileMessageHandler.h"
#include "HistoryStore.h"
#include "HttpsClient.h"
#include "LinkMonitor.h"
#include "Quota.h"
#include "ServiceCatalogue.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "ShortenerService.h"
#include "ShortenerStandIn.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The service a deployment's values choose, as the application's wiring makes it.
std::unique_ptr<ShortenerService> serviceFor(const DeploymentConfig& config)
{
    // The argument between the pinned and the default service is an empty choice, so only the
    // deployment's own two values can decide.
    return ServiceCatalogue::create(
        ServiceChoice::resolve(config.pinnedService, ServiceChoice(), config.defaultService));
}

// One fixed key for the tests, long and distinctive enough that finding it in a log line or an
// error text can only mean that it leaked.
const QString Token = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
// What happened, then when the next request may leave: a day after the window's start.
const QString QuotaError = QStringLiteral("The limit of 200 requests a day is reached; the next one can be sent at ");
// Compared as a whole with the signalled error, and looked for in the log behind the prefix of an
// emitted error.
const QString NoTokenError
    = QStringLiteral("No access token is configured for the shortening service. Choose a service in Settings.");

// The reasons for which a copied text is passed over without a word. silentRejections() has one
// branch per value that brings the reason about, so a new value needs a row and a branch there.
enum class Rejection {
    SwitchOff,
    NoText,
    TooLong,
    Unchanged,
    NotAUrl,
    NoScheme,
    NoPatternMatches,
    SubdomainsDisabled,
    EmptyPatternFirst,
};

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

// The start is 20 characters long, so a length of 2084 means 2064 times "a" after it. The length
// must not be below 20, as the rest would be negative.
QString linkOfLength(int length)
{
    const QString start = QStringLiteral("https://example.com/");
    return start + QString(length - start.size(), QLatin1Char('a'));
}

// The count as the INI file holds it, without what is only counted in memory.
quint32 storedQueriesLeft()
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
    // An absent key reads as 0, the same as a used-up quota. The callers therefore compare with
    // values such as 200 or 199, which only a written count can give.
    return QSettings(file, QSettings::IniFormat).value(QStringLiteral("r2")).toUInt();
}

} // namespace

// Qt Test keeps the values of its rows in QVariant, so a type used as a column has to be declared
// as a metatype before the first addColumn() or QFETCH that names it.
Q_DECLARE_METATYPE(Rejection)
Q_DECLARE_METATYPE(ShortenerStandIn::Mode)
Q_DECLARE_METATYPE(ShortenerStandIn::CertificateKind)
Q_DECLARE_METATYPE(LinkMonitor::Interface)

Q_DECLARE_METATYPE(LinkMonitor::OnDemandOutcome)

class TestLinkMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shortensMatchingLink_data();
    void shortensMatchingLink();
    void shortensWithEachService_data();
    void shortensWithEachService();
    void selfHostedServiceWithoutAddress();
    void hostileReplyNeverReachesClipboard_data();
    void hostileReplyNeverReachesClipboard();
    void ownShortLinkIsNotShortenedAgain();
    void networkUsable_data();
    void networkUsable();
    void silentRejections_data();
    void silentRejections();
    void offlineCopyWaitsForTheNetwork_data();
    void offlineCopyWaitsForTheNetwork();
    void lengthBound_data();
    void lengthBound();
    void sendsTrimmedLinkAndGuardsUntrimmedText();
    void copiesDuringRequestAreExaminedAfterIt_data();
    void copiesDuringRequestAreExaminedAfterIt();
    void quota_data();
    void quota();
    void failedSendStillCostsAQuery();
    void countIsOnDiskBeforeTheNextRequest();
    void missingToken();
    void copyWaitsUntilServiceIsReady();
    void tokenWithLineBreakIsNotSent();
    void serviceReplies_data();
    void serviceReplies();
    void transportFailures_data();
    void transportFailures();
    void tokenNeverReachesLogOrUser();
    void neverSent_data();
    void neverSent();
    void reusesShortLinkFromHistory();
    void replyIsReadByTheServiceThatAsked();
    void shortensOnDemand_data();
    void shortensOnDemand();
    void restoresOriginal();
    void sendsCleanedLinkOfWrapper();
    void campaignTagsShareOneShortLink();
    void cleaningOffSendsLinkAsCopied();
    void patternsUseTheirService();
    void exclusionWinsOverEarlierMatch_data();
    void exclusionWinsOverEarlierMatch();
    void cleaningAloneSpendsNoQuery();
    void onDemandCleansAndUsesPatternService();
    void earlierSettingsFileBehavesAsBefore();

private:
    DeploymentConfig config(const QString& api) const;
    void startMonitor(const DeploymentConfig& config);
    QString certificatePath(ShortenerStandIn::CertificateKind kind) const;
    // Copies a fresh matching link and waits until it is shortened: proves the monitor is idle.
    void verifyShortensAgain();
    // The error signalled `index`th since the monitor started.
    ShorteningError errorAt(int index) const { return m_errors->at(index).at(0).value<ShorteningError>(); }

    // Holds the certificates for the whole run and the history database of the current row. The
    // directory is removed with the test object.
    QTemporaryDir m_dir;
    QString m_certificate;
    QString m_key;
    // The monitor's settings and the test's are two instances of one store, as in the application.
    SharedSettingsFactory m_settingsFactory;
    // The test's own view of the settings. A change made through it has to reach the running
    // monitor, which holds another instance from the same factory.
    Settings* m_settings = nullptr;
    std::unique_ptr<ShortenerStandIn> m_standIn;
    // The monitor works on a plain pointer to the history, so it has to be destroyed before the
    // history is. Both cleanup() and startMonitor() keep to that order.
    std::unique_ptr<LinkMonitor> m_monitor;
    std::unique_ptr<HistoryStore> m_history;
    // The two spies collect what the current monitor signals. They are made anew with each
    // monitor, so their counts and the index given to errorAt() start at zero after every
    // startMonitor().
    std::unique_ptr<QSignalSpy> m_clipped;
    std::unique_ptr<QSignalSpy> m_errors;
    // Counts over the whole run and is never set back, which makes each control link a new one.
    int m_controlCount = 0;
};

void TestLinkMonitor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(m_certificate, m_key));
    // The two faulty certificates have their keys beside them under the same name with ".key"
    // added. transportFailures() builds the key's path by that rule.
    for (const auto kind : {ShortenerStandIn::CertificateKind::Expired, ShortenerStandIn::CertificateKind::OtherName}) {
        QVERIFY(ShortenerStandIn::createCertificate(certificatePath(kind), certificatePath(kind) + ".key", kind));
    }
    m_settings = m_settingsFactory.create(this);
}

void TestLinkMonitor::init()
{
    // The settings outlive a test on disk. Without this, patterns and switches of one row would
    // still be in force in the next.
    QSettings(QSettings::IniFormat,
              QSettings::UserScope,
              QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    // The quota has a record of its own beside the settings. Left in place, it would bring the
    // count of an earlier row into one that expects to start with an unused quota.
    QFile::remove(Quota::defaultRecordPath());
    m_settings->setShorteningEnabled(true); // also reloads the now empty pattern list
    m_settings->addPattern(QStringLiteral("example.com"));
    // The short links match as well: only the monitor's memory of its own write keeps it quiet.
    m_settings->addPattern(QStringLiteral("bit.ly"));
    // Set before any monitor runs, so that the monitor finds a matching link which was there
    // before it. The row for an unchanged text and the on-demand row for a link present at the
    // start rely on exactly this text.
    clipboard()->setText(QStringLiteral("https://example.com/on-the-clipboard-at-start"));

    // A new server for each row, so the lists of requests and the connection count start empty.
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(m_certificate, m_key));
}

void TestLinkMonitor::cleanup()
{
    // Taken down from the outside in: first the spies watching the monitor, then the monitor using
    // the history, then the history holding the database open, and only then the file. The server
    // goes last, so that it is still there while the monitor ends.
    m_clipped.reset();
    m_errors.reset();
    m_monitor.reset();
    m_history.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("history.sqlite")));
    m_standIn.reset();
}

DeploymentConfig TestLinkMonitor::config(const QString& api) const
{
    DeploymentConfig config;
    // Only "v3" chooses the older interface; any other text gives the current one.
    config.pinnedService.kind = api == QLatin1String("v3") ? QStringLiteral("bitly-v3") : QStringLiteral("bitly");
    config.pinnedService.url = QStringLiteral("https://127.0.0.1:%1").arg(m_standIn->serverPort());
    config.pinnedService.key = Token;
    config.caCertsPath = m_certificate;
    // Thirty seconds are far more than a local reply needs, so a slow machine does not fail a test
    // that is not about time. The deadline tests put in 300 or 1000 ms instead.
    config.timeoutMs = 30000;
    return config;
}

// The two faulty kinds have files of their own; the valid kind leaves the switch and gets the
// certificate shared by the other tests.
QString TestLinkMonitor::certificatePath(ShortenerStandIn::CertificateKind kind) const
{
    switch (kind) {
    case ShortenerStandIn::CertificateKind::Valid:
        break;
    case ShortenerStandIn::CertificateKind::Expired:
        return m_dir.filePath(QStringLiteral("expired.pem"));
    case ShortenerStandIn::CertificateKind::OtherName:
        return m_dir.filePath(QStringLiteral("other-name.pem"));
    }
    return m_certificate;
}

// May be called again within a test to imitate a later run of the application: the history file
// stays, while monitor, history object and spies are replaced. A failed check in here only leaves
// this function, and the calling test goes on.
void TestLinkMonitor::startMonitor(const DeploymentConfig& config)
{
    // The old monitor has to go first, because the next line destroys the history it points to.
    m_monitor.reset();
    m_history = std::make_unique<HistoryStore>(m_dir.filePath(QStringLiteral("history.sqlite")));
    // The monitor gets its own settings instance and a client built from the deployment's HTTPS
    // options, so trust and deadline in these tests take the same way in as the service's address.
    m_monitor = std::make_unique<LinkMonitor>(
        m_settingsFactory.create(nullptr), new HttpsClient(config.httpsOptions()), m_history.get(), serviceFor(config));
    // The spies are attached before start(), so a signal sent while starting is counted as well.
    m_clipped = std::make_unique<QSignalSpy>(m_monitor.get(), &LinkMonitor::linkClipped);
    m_errors = std::make_unique<QSignalSpy>(m_monitor.get(), &LinkMonitor::error);
    QVERIFY(m_monitor->start());
}

void TestLinkMonitor::verifyShortensAgain()
{
    // Counting from the present number lets this helper be used at any point of a test, also after
    // links were already served.
    const int clipped = m_clipped->count();
    // The path is new each time, so neither the history nor the check for unchanged text can
    // answer it. It costs one request and one query, which callers have to include in the numbers
    // they expect.
    const QString link = QStringLiteral("https://example.com/control/%1").arg(++m_controlCount);
    clipboard()->setText(link);
    // Keeps the event loop running until the signal arrives. A request still pending from before
    // would delay or swallow this copy and fail the check.
    QTRY_COMPARE(m_clipped->count(), clipped + 1);
    QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
}

void TestLinkMonitor::shortensMatchingLink_data()
{
    QTest::addColumn<QString>("api");
    QTest::newRow("v4") << "v4";
    QTest::newRow("v3") << "v3";
}

void TestLinkMonitor::shortensMatchingLink()
{
    QFETCH(QString, api);
    startMonitor(config(api));

    // Each part is easily damaged on the way: a space already encoded, a letter outside ASCII, an
    // encoded "&" and a fragment. The path has to leave as "/a%20b/stra%C3%9Fe", with nothing
    // encoded twice.
    const QString link = QStringLiteral("https://sub.example.com/a%20b/straße?x=1&y=%26#top");
    const QByteArray encoded = QUrl(link).toEncoded(QUrl::FullyEncoded);
    clipboard()->setText(link);
    // wait() counts only signals that arrive after it is called. That is enough here, as the reply
    // can come in only while the event loop runs.
    QVERIFY(m_clipped->wait());

    const QString shortLink = m_clipped->at(0).at(0).toUrl().toString();
    QVERIFY(shortLink.startsWith(QStringLiteral("https://bit.ly/")));
    QCOMPARE(clipboard()->text(), shortLink);
    QVERIFY(m_errors->isEmpty());

    QCOMPARE(m_standIn->requests().size(), 1);
    const ShortenerStandIn::Request request = m_standIn->requests().constFirst();
    // The two interfaces differ in where the secret travels: in a header here, in the address
    // itself in the other branch.
    if (api == QLatin1String("v4")) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v4/shorten"));
        // The query has to be empty, so neither the link nor the token may appear in the requested
        // address.
        QVERIFY(request.query.isEmpty());
        QCOMPARE(request.headers.value("authorization"), "Bearer " + Token.toLatin1());
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // The body is compared as bytes, not as parsed JSON, so escaped slashes or an additional
        // field would fail too.
        const QByteArray body = "{\"long_url\":\"" + encoded + "\"}";
        QCOMPARE(request.body, body);
    } else {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/v3/shorten"));
        QVERIFY(!request.headers.contains("authorization"));
        // QUrlQuery splits the raw query without undoing the encoding of the values, which leaves
        // the decoding to the explicit request further down.
        const QUrlQuery query(QString::fromLatin1(request.query));
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItems().at(0).first, QStringLiteral("access_token"));
        QCOMPARE(query.queryItemValue(QStringLiteral("access_token")), Token);
        QCOMPARE(query.queryItems().at(1).first, QStringLiteral("longUrl"));
        // Decoding once has to give the encoded link, so the link was encoded once more for its
        // place in the query: "%20" travels as "%2520". Without that, its "&" and "#" would cut
        // the parameter short.
        QCOMPARE(query.queryItemValue(QStringLiteral("longUrl"), QUrl::FullyDecoded).toLatin1(), encoded);
    }
}

void TestLinkMonitor::shortensWithEachService_data()
{
    QTest::addColumn<QString>("kind");
    // Added to the server's address as it stands, to imitate a service installed below the root of
    // a host.
    QTest::addColumn<QString>("prefix"); // path under the stand-in's address
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("shortDomain");

    QTest::newRow("shlink") << "shlink"
                            << "" << QByteArray("POST") << QByteArray("/rest/v3/short-urls") << "s.test";
    // The address ends in a slash and the service's own path begins with one; the expected path
    // has a single slash where they meet.
    QTest::newRow("shlink under a path prefix")
        << "shlink"
        << "/links/" << QByteArray("POST") << QByteArray("/links/rest/v3/short-urls") << "s.test";
    QTest::newRow("yourls") << "yourls"
                            << "" << QByteArray("POST") << QByteArray("/yourls-api.php") << "y.test";
    QTest::newRow("kutt") << "kutt"
                          << "" << QByteArray("POST") << QByteArray("/api/v2/links") << "k.test";
    QTest::newRow("isgd") << "isgd"
                          << "" << QByteArray("GET") << QByteArray("/create.php") << "is.gd";
}

void TestLinkMonitor::shortensWithEachService()
{
    QFETCH(QString, kind);
    QFETCH(QString, prefix);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QString, shortDomain);

    DeploymentConfig deployment = config(QStringLiteral("v4"));
    deployment.pinnedService.kind = kind;
    deployment.pinnedService.url += prefix;
    // The deployment still carries the key in the row without one. The log check at the end
    // therefore also covers a service that has no use for it.
    m_standIn->setExpectedToken(kind == QLatin1String("isgd") ? QByteArray() : Token.toLatin1());
    LogCapture log;
    startMonitor(deployment);

    // Beyond the link of the previous test this one has a "+", which form encoding would turn into
    // a space if it were sent bare.
    const QString link = QStringLiteral("https://sub.example.com/a%20b/straße?x=1&y=%26+z#top");
    const QByteArray encoded = QUrl(link).toEncoded(QUrl::FullyEncoded);
    clipboard()->setText(link);
    QVERIFY(m_clipped->wait());
    QVERIFY(m_errors->isEmpty());

    // The stand-in's code is made from the long link exactly as it arrived.
    const QString code
        = QString::fromLatin1(QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex().left(7));
    // The code is the first 7 hex digits of a hash over the link's bytes. An equal short link thus
    // proves that the link arrived unaltered, without this test knowing how each service packs it.
    const QString shortLink = QStringLiteral("https://%1/%2").arg(shortDomain, code);
    QCOMPARE(clipboard()->text(), shortLink);
    QCOMPARE(m_clipped->at(0).at(0).toUrl().toString(), shortLink);

    QCOMPARE(m_standIn->requests().size(), 1);
    const ShortenerStandIn::Request request = m_standIn->requests().constFirst();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    // The captured lines reach from before the monitor's start to the served link, so a key logged
    // while setting up would be found as well.
    for (const QString& line : LogCapture::lines()) {
        QVERIFY2(!line.contains(Token), qPrintable(line));
    }
}

void TestLinkMonitor::selfHostedServiceWithoutAddress()
{
    // The default service has an address while the pinned one, of another kind, has none. Filling
    // the gap from the default would send the link and the key of one service to the server of
    // another.
    DeploymentConfig deployment = config(QStringLiteral("v4"));
    // The build's address belongs to its own service and is not given to another.
    deployment.defaultService = {QStringLiteral("bitly"), deployment.pinnedService.url, QString(), QString()};
    deployment.pinnedService.kind = QStringLiteral("kutt");
    deployment.pinnedService.url.clear();
    startMonitor(deployment);

    clipboard()->setText(QStringLiteral("https://example.com/no-server"));
    // No waiting: the error is signalled while the text is being set, because nothing has to be
    // asked of a server first.
    QCOMPARE(m_errors->size(), 1);
    QCOMPARE(
        errorAt(0).detail,
        QStringLiteral("No server address is configured for the shortening service. Choose a service in Settings."));
    QCOMPARE(errorAt(0).remedy, ShorteningError::Remedy::ChooseService);
    // 200 means that the day's window was opened but no query taken from it. A copy that is passed
    // over silently leaves 0 instead, as the window is then not opened at all.
    QCOMPARE(m_settings->queriesLeft(), 200u);
    QVERIFY(m_standIn->requests().isEmpty());
}

void TestLinkMonitor::hostileReplyNeverReachesClipboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The replies are well-formed and use the field the service really answers in, so only a check
    // of the link itself can refuse them. This one needs its own raw-string delimiter, because the
    // text contains a closing bracket followed by a quote.
    QTest::newRow("bitly script") << "bitly" << 201
                                  << QByteArray(
                                         R"x({"link":"javascript:alert(1)","long_url":"https://example.com/"})x");
    // The "\n" stays an escape in the raw string and becomes a real line break when the JSON is
    // read, giving a text of two lines that starts like a link.
    QTest::newRow("shlink command") << "shlink" << 200 << QByteArray(R"({"shortUrl":"https://s.test/a\nrm -rf ~"})");
    QTest::newRow("yourls data") << "yourls" << 200
                                 << QByteArray(R"({"status":"success","shorturl":"data:text/html,<h1>hi</h1>"})");
    QTest::newRow("kutt words") << "kutt" << 201 << QByteArray(R"({"link":"Call 555-0100 now"})");
    QTest::newRow("isgd 3000 characters")
        << "isgd" << 200 << "{\"shorturl\":\"https://is.gd/" + QByteArray(2986, 'a') + "\"}";
}

void TestLinkMonitor::hostileReplyNeverReachesClipboard()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    DeploymentConfig deployment = config(QStringLiteral("v4"));
    deployment.pinnedService.kind = kind;
    startMonitor(deployment);
    m_standIn->enqueue({status, body, 0, ShortenerStandIn::Mode::Answer});

    const QString link = QStringLiteral("https://example.com/hostile");
    clipboard()->setText(link);
    QVERIFY(m_errors->wait());
    // Script, command, data address, plain words and excessive length all end in the same text,
    // which does not repeat what the service sent.
    QCOMPARE(errorAt(0).detail, QStringLiteral("The shortening service answered with something that is not a link."));
    QVERIFY(m_clipped->isEmpty());
    // The user keeps the link that was copied; a refused reply must not leave the clipboard empty
    // either.
    QCOMPARE(clipboard()->text(), link);
}

void TestLinkMonitor::ownShortLinkIsNotShortenedAgain()
{
    startMonitor(config(QStringLiteral("v4")));
    // Capturing begins after the start, so what the monitor logs about the text it found on the
    // clipboard is not among the lines counted below.
    LogCapture log;
    clipboard()->setText(QStringLiteral("https://example.com/long"));
    QVERIFY(m_clipped->wait());
    const QString shortLink = clipboard()->text();
    QCOMPARE(m_settings->queriesLeft(), 199u);

    // The monitor's own write, and the user copying the short link again, are both ignored.
    clipboard()->setText(shortLink);
    // The number can be read at once, since a query is taken off while the copy is being examined.
    QCOMPARE(m_settings->queriesLeft(), 199u);
    // The one line belongs to the long link. A second would mean that the short link was examined
    // as a new text and was stopped only by a later check.
    QCOMPARE(log.lines().filter(QStringLiteral("Clipboard text differs from previous")).size(), 1);

    verifyShortensAgain();
    // The long link and the control link. bit.ly is among the patterns, so a short link taken for
    // a new one would have raised this to three.
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestLinkMonitor::networkUsable_data()
{
    using Flags = QNetworkInterface::InterfaceFlags;
    // An interface counts when it is up and running, is no loopback and has at least one address.
    // The rows take these conditions away one at a time; the number in each pair is the count of
    // addresses.
    const Flags working = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    QTest::addColumn<QVector<LinkMonitor::Interface>>("interfaces");
    QTest::addColumn<bool>("usable");
    QTest::newRow("no interfaces") << QVector<LinkMonitor::Interface>() << false;
    QTest::newRow("loopback only") << QVector<LinkMonitor::Interface>{{working | QNetworkInterface::IsLoopBack, 2}}
                                   << false;
    QTest::newRow("down") << QVector<LinkMonitor::Interface>{{Flags(QNetworkInterface::CanBroadcast), 1}} << false;
    QTest::newRow("up, cable out") << QVector<LinkMonitor::Interface>{{Flags(QNetworkInterface::IsUp), 1}} << false;
    QTest::newRow("running without an address") << QVector<LinkMonitor::Interface>{{working, 0}} << false;
    QTest::newRow("running with an address") << QVector<LinkMonitor::Interface>{{working, 1}} << true;
    // One usable interface is enough, wherever it stands: here only the last one qualifies, a
    // point-to-point link such as a tunnel.
    QTest::newRow("one of several") << QVector<LinkMonitor::Interface>{{working | QNetworkInterface::IsLoopBack, 1},
                                                                       {Flags(QNetworkInterface::IsUp), 1},
                                                                       {working | QNetworkInterface::IsPointToPoint, 1}}
                                    << true;
}

void TestLinkMonitor::networkUsable()
{
    QFETCH(QVector<LinkMonitor::Interface>, interfaces);
    QFETCH(bool, usable);
    // The decision depends on the list alone, so it can be checked without regard to the network
    // of the machine running the test.
    QCOMPARE(LinkMonitor::networkUsable(interfaces), usable);
}

void TestLinkMonitor::silentRejections_data()
{
    QTest::addColumn<Rejection>("rejection");
    QTest::newRow("switch off") << Rejection::SwitchOff;
    QTest::newRow("no text") << Rejection::NoText;
    QTest::newRow("longer than 2083") << Rejection::TooLong;
    QTest::newRow("text unchanged since start") << Rejection::Unchanged;
    QTest::newRow("not a strict URL") << Rejection::NotAUrl;
    QTest::newRow("no scheme") << Rejection::NoScheme;
    QTest::newRow("no pattern matches") << Rejection::NoPatternMatches;
    QTest::newRow("subdomain with subdomains disabled") << Rejection::SubdomainsDisabled;
    QTest::newRow("empty pattern before the match") << Rejection::EmptyPatternFirst;
}

void TestLinkMonitor::silentRejections()
{
    QFETCH(Rejection, rejection);
    // The monitor starts with the patterns that normally match. Each branch then spoils one
    // condition, so that condition alone explains why nothing happens.
    startMonitor(config(QStringLiteral("v4")));

    switch (rejection) {
    case Rejection::SwitchOff:
        m_settings->setShorteningEnabled(false);
        clipboard()->setText(QStringLiteral("https://example.com/a"));
        break;
    case Rejection::NoText: {
        // The bytes spell a matching link, but under a type that is not text, so the clipboard has
        // no text to offer. The clipboard takes ownership of the data object.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/octet-stream"), "https://example.com/a");
        clipboard()->setMimeData(data);
        break;
    }
    case Rejection::TooLong:
        // One character above the limit. lengthBound() shows that 2083 are still accepted.
        clipboard()->setText(linkOfLength(2084));
        break;
    case Rejection::Unchanged:
        // Setting the same text again still announces a change of the clipboard, so the monitor
        // has to compare the text with what it saw at its start.
        clipboard()->setText(QStringLiteral("https://example.com/on-the-clipboard-at-start"));
        break;
    case Rejection::NotAUrl:
        // The host matches a pattern, but the bare space makes it no valid URL in strict parsing,
        // so it is not repaired and sent.
        clipboard()->setText(QStringLiteral("https://example.com/a b"));
        break;
    case Rejection::NoScheme:
        clipboard()->setText(QStringLiteral("example.com/x"));
        break;
    case Rejection::NoPatternMatches:
        clipboard()->setText(QStringLiteral("https://example.org/a"));
        break;
    case Rejection::SubdomainsDisabled:
        m_settings->setSubdomainsDisabled(true);
        clipboard()->setText(QStringLiteral("https://sub.example.com/a"));
        break;
    case Rejection::EmptyPatternFirst:
        // Removing and adding again moves the pattern to the end, so the list reads bit.ly, an
        // empty entry, example.com. Order is what this row tests: the empty entry is met before
        // the one that matches.
        m_settings->removePattern(QStringLiteral("example.com"));
        m_settings->addPattern(QString());
        m_settings->addPattern(QStringLiteral("example.com"));
        clipboard()->setText(QStringLiteral("https://example.com/a"));
        break;
    }

    // Nothing was counted, reported or replaced; the quota window was never even opened.
    QCOMPARE(m_settings->leasingStartUtc(), 0u);
    // Zero is the value of a quota never used. Had the copy come as far as the quota, an opened
    // window would show 200 or 199.
    QCOMPARE(m_settings->queriesLeft(), 0u);
    QVERIFY(m_errors->isEmpty());
    QVERIFY(m_clipped->isEmpty());

    // Undo the cause, then the next copy goes through: no request was left pending.
    m_settings->setShorteningEnabled(true);
    m_settings->setSubdomainsDisabled(false);
    m_settings->removePattern(QString());
    verifyShortensAgain();
    // The only request is the control link's, so the rejected copy was not merely put off until
    // its cause was gone.
    QCOMPARE(m_standIn->requests().size(), 1);
}

// Offline, a matching copy and the on-demand action say so, spend nothing and send nothing; once
// the network is back the link is shortened, if the clipboard still holds it.
void TestLinkMonitor::offlineCopyWaitsForTheNetwork_data()
{
    QTest::addColumn<bool>("onDemand");
    // Empty when the clipboard keeps the link until the network returns; otherwise the text that
    // replaces it while offline.
    QTest::addColumn<QString>("copiedMeanwhile");
    QTest::newRow("copy") << false << QString();
    QTest::newRow("on demand") << true << QString();
    QTest::newRow("another copy meanwhile") << false << QStringLiteral("some words");
}

void TestLinkMonitor::offlineCopyWaitsForTheNetwork()
{
    QFETCH(bool, onDemand);
    QFETCH(QString, copiedMeanwhile);
    startMonitor(config(QStringLiteral("v4")));
    bool online = false;
    // The check reads the test's variable each time it is asked, so the test can switch the
    // network on later without setting a new check.
    m_monitor->setNetworkCheck([&online] { return online; });
    // No pattern matches example.org, so in the on-demand row the copy alone stays silent and the
    // one error comes from the request. The other link is reported by the copy itself.
    const QString link
        = onDemand ? QStringLiteral("https://example.org/asked") : QStringLiteral("https://example.com/offline");
    clipboard()->setText(link);
    if (onDemand) {
        m_monitor->shortenClipboardNow();
    }
    QTRY_COMPARE(m_errors->size(), 1);
    QCOMPARE(errorAt(0).detail, QStringLiteral("Offline: the link was not shortened"));
    QCOMPARE(errorAt(0).link, link);
    // The network is looked at before the quota: not even the window of the day is opened for a
    // link that cannot leave.
    QCOMPARE(m_settings->leasingStartUtc(), 0u);
    QVERIFY(m_standIn->requests().isEmpty());
    QCOMPARE(clipboard()->text(), link);

    // A change that leaves the network away does nothing.
    m_monitor->networkChanged();
    QVERIFY(m_standIn->requests().isEmpty());

    if (!copiedMeanwhile.isEmpty()) {
        clipboard()->setText(copiedMeanwhile);
    }
    // The variable alone sets nothing in motion. The monitor has to be told of the change and then
    // asks the check again.
    online = true;
    m_monitor->networkChanged();
    if (copiedMeanwhile.isEmpty()) {
        // The waiting link is sent without another copy, for the on-demand case as well, although
        // no pattern matches it.
        QTRY_COMPARE(m_clipped->size(), 1);
        QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
        QCOMPARE(m_standIn->requests().size(), 1);
    } else {
        // The text copied meanwhile makes the waiting link void. The control link is then the only
        // request, so the old one was not sent in the background either.
        QCOMPARE(clipboard()->text(), copiedMeanwhile);
        verifyShortensAgain();
        QCOMPARE(m_standIn->requests().size(), 1);
    }
    // Still the one error from being offline: neither the return of the network nor the dropped
    // link is reported.
    QCOMPARE(m_errors->size(), 1);
}

void TestLinkMonitor::lengthBound_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("examined");
    QTest::newRow("2083 is examined") << 2083 << true;
    QTest::newRow("2084 is ignored") << 2084 << false;
}

void TestLinkMonitor::lengthBound()
{
    QFETCH(int, length);
    QFETCH(bool, examined);
    startMonitor(config(QStringLiteral("v4")));

    clipboard()->setText(linkOfLength(length));
    // An examined link takes one of the 200 queries while it is being copied. An ignored one
    // leaves the quota at 0, never opened, so this one number tells the two cases apart.
    QCOMPARE(m_settings->queriesLeft(), examined ? 199u : 0u);
    if (examined) {
        QVERIFY(m_clipped->wait());
        QCOMPARE(m_standIn->requests().size(), 1);
    }
}

void TestLinkMonitor::sendsTrimmedLinkAndGuardsUntrimmedText()
{
    startMonitor(config(QStringLiteral("v4")));
    // The white space has to go before the link is sent, but the monitor must remember the text
    // with it. Comparing the clipboard with the trimmed link would make it look replaced, and the
    // short link would be discarded.
    clipboard()->setText(QStringLiteral(" \n\thttps://example.com/spaced \r\n"));
    QVERIFY(m_clipped->wait());
    const QByteArray body = "{\"long_url\":\"https://example.com/spaced\"}";
    QCOMPARE(m_standIn->requests().constFirst().body, body);
    // The whole clipboard text is replaced, the surrounding white space included.
    QCOMPARE(clipboard()->text(), m_clipped->at(0).at(0).toUrl().toString());
}

void TestLinkMonitor::copiesDuringRequestAreExaminedAfterIt_data()
{
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<QStringList>("copiesMeanwhile");
    // Stops the monitor while its request is under way; the reply then arrives at a monitor that
    // no longer watches.
    QTest::addColumn<bool>("stopMeanwhile");
    QTest::addColumn<bool>("lastIsShortened");

    // Both links match a pattern, the second through a subdomain. The last one has to win because
    // it is the latest, not because it is the only candidate.
    const QStringList two
        = {QStringLiteral("https://example.com/second"), QStringLiteral("https://sub.example.com/third")};
    QTest::newRow("after a reply the latest copy wins") << 201 << two << false << true;
    QTest::newRow("after a failure the latest copy wins") << 500 << two << false << true;
    QTest::newRow("a copy that matches no pattern stays")
        << 201 << QStringList{"https://example.org/x"} << false << false;
    QTest::newRow("a stopped monitor takes no copy") << 201 << two << true << false;
}

void TestLinkMonitor::copiesDuringRequestAreExaminedAfterIt()
{
    QFETCH(int, firstStatus);
    QFETCH(QStringList, copiesMeanwhile);
    QFETCH(bool, stopMeanwhile);
    QFETCH(bool, lastIsShortened);

    startMonitor(config(QStringLiteral("v4")));
    ShortenerStandIn::Reply slow;
    // A success names a short link that must never be seen on the clipboard. The failure has no
    // link at all but has to release the waiting copy just the same.
    slow.status = firstStatus;
    slow.body = firstStatus == 201 ? R"({"link":"https://bit.ly/slow","long_url":"https://example.com/first"})"
                                   : R"({"message":"INTERNAL_ERROR"})";
    // One second leaves room to place the copies and check the numbers while the request is still
    // open.
    slow.delayMs = 1000;
    m_standIn->enqueue(slow);
    // Attached before the link is copied. Waiting for the server's signal puts the copies below
    // certainly into the time between request and reply.
    QSignalSpy received(m_standIn.get(), &ShortenerStandIn::requestReceived);

    LogCapture log;
    clipboard()->setText(QStringLiteral("https://example.com/first"));
    QVERIFY(received.wait());
    QCOMPARE(m_settings->queriesLeft(), 199u);
    // Counted from the moment it is sent; written to the file once the request is over.
    QCOMPARE(storedQueriesLeft(), 200u);

    // Still one request at a time: the copies wait until the first request is over.
    for (const QString& copy : copiesMeanwhile) {
        // The monitor sees a change for each copy. Only the last may lead to a request, as the
        // earlier text is gone from the clipboard by the time the first request ends.
        clipboard()->setText(copy);
    }
    QCOMPARE(m_settings->queriesLeft(), 199u);
    QCOMPARE(m_standIn->requests().size(), 1);
    if (stopMeanwhile) {
        // stop() has to succeed with a request open, without waiting for its reply.
        QVERIFY(m_monitor->stop());
    }

    const QString last = copiesMeanwhile.constLast();
    if (lastIsShortened) {
        QVERIFY(m_clipped->wait());
        QCOMPARE(m_standIn->requests().size(), 2);
        // The body names the last copy, so the one between was skipped and not merely sent first.
        QVERIFY(m_standIn->requests().at(1).body.contains(QUrl(last).toEncoded()));
        QCOMPARE(clipboard()->text(), m_clipped->at(0).at(0).toUrl().toString());
        // Two queries for three matching links: the first, which was sent, and the last. The
        // skipped one costs nothing.
        QCOMPARE(m_settings->queriesLeft(), 198u);
        QTRY_COMPARE(storedQueriesLeft(), 198u);
    } else {
        // The log line is the only sign here that the first reply has come in and been dropped, so
        // the test waits for it before it checks that nothing else happened.
        QTRY_VERIFY(log.contains(QStringLiteral("Clipboard was already replaced by another value.")));
        QCOMPARE(clipboard()->text(), last);
        QCOMPARE(m_standIn->requests().size(), 1);
        QCOMPARE(m_settings->queriesLeft(), 199u);
        QTRY_COMPARE(storedQueriesLeft(), 199u);
    }
    // The first reply never replaces a clipboard that moved on.
    QCOMPARE(m_clipped->size(), lastIsShortened ? 1 : 0);
    // A failure is reported even though the clipboard has moved on, while a success whose place is
    // taken is only logged.
    QCOMPARE(m_errors->size(), firstStatus == 201 ? 0 : 1);
    if (firstStatus == 201) {
        QVERIFY(log.contains(QStringLiteral("Clipboard was already replaced by another value.")));
    }

    if (stopMeanwhile) {
        // A stopped monitor can be started again. The control link then shows that the request it
        // was stopped in left nothing behind.
        QVERIFY(m_monitor->start());
    }
    verifyShortensAgain();
}

void TestLinkMonitor::quota_data()
{
    // The value -1 is a marker and not a distance in time, so a window starting one second ahead
    // cannot be expressed in this column.
    QTest::addColumn<qint64>("startAgo"); // seconds before now; -1: never used; below -1: ahead of now
    QTest::addColumn<uint>("left");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<uint>("leftAfter");
    QTest::addColumn<bool>("windowMoved");

    QTest::newRow("first use opens a window") << qint64(-1) << 0u << true << 199u << true;
    QTest::newRow("within the window") << qint64(3600) << 57u << true << 56u << false;
    QTest::newRow("last query of the window") << qint64(3600) << 1u << true << 0u << false;
    // 86000 seconds are within the day of 86400, so the used-up count still holds. The next row is
    // one second past the day and starts over with 200, of which 199 remain.
    QTest::newRow("201st link of the window") << qint64(86000) << 0u << false << 0u << false;
    QTest::newRow("expired window reopens") << qint64(86401) << 0u << true << 199u << true;
    // A clock that ran ahead left a start in the future: that window is over, not days long.
    QTest::newRow("window starting in a minute reopens") << qint64(-60) << 0u << true << 199u << true;
    QTest::newRow("window starting in three days reopens") << qint64(-3 * 86400) << 0u << true << 199u << true;
}

void TestLinkMonitor::quota()
{
    QFETCH(qint64, startAgo);
    QFETCH(uint, left);
    QFETCH(bool, sent);
    QFETCH(uint, leftAfter);
    QFETCH(bool, windowMoved);

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Subtracting a negative distance gives a start in the future: -60 means now plus a minute.
    // Zero stands for a quota never used.
    const quint32 start = startAgo == -1 ? 0 : static_cast<quint32>(now - startAgo);
    // Written before the monitor is created, as values left behind by an earlier run would be.
    m_settings->setLeasingStartUtc(start);
    m_settings->setQueriesLeft(left);
    startMonitor(config(QStringLiteral("v4")));

    clipboard()->setText(QStringLiteral("https://example.com/quota"));
    QCOMPARE(m_settings->queriesLeft(), leftAfter);
    if (windowMoved) {
        // The new window begins when the link is copied, which is after now was taken, so its
        // start may be equal or later but not earlier.
        QVERIFY(m_settings->leasingStartUtc() >= now);
    } else {
        // A query within the window must not move its start, or steady use would push the end of
        // the window ahead forever.
        QCOMPARE(m_settings->leasingStartUtc(), start);
    }
    if (sent) {
        QVERIFY(m_clipped->wait());
        QVERIFY(m_errors->isEmpty());
    } else {
        QCOMPARE(m_errors->size(), 1);
        QVERIFY2(errorAt(0).detail.startsWith(QuotaError), qPrintable(errorAt(0).detail));
        // The time shown to the user is derived as the start plus one day, not as a day from the
        // refused copy.
        const QDateTime frees = QDateTime::fromSecsSinceEpoch(qint64(start) + 86400);
        // Formatted with the same locale rules as the message, so the check holds on machines with
        // a 12-hour clock too. Only the time is looked for.
        QVERIFY2(errorAt(0).detail.contains(QLocale().toString(frees.time(), QLocale::ShortFormat)),
                 qPrintable(errorAt(0).detail));
        QCOMPARE(errorAt(0).kind, ShorteningError::Kind::Quota);
        QCOMPARE(clipboard()->text(), QStringLiteral("https://example.com/quota"));
        QVERIFY(m_standIn->requests().isEmpty());
    }
}

void TestLinkMonitor::failedSendStillCostsAQuery()
{
    startMonitor(config(QStringLiteral("v4")));
    m_standIn->enqueue({500, R"({"message":"INTERNAL_ERROR"})", 0, ShortenerStandIn::Mode::Answer});
    clipboard()->setText(QStringLiteral("https://example.com/fails"));
    QVERIFY(m_errors->wait());
    // The query was taken when the request left, and the failure does not give it back: the
    // service has received the request, whatever it answered.
    QCOMPARE(m_settings->queriesLeft(), 199u);
}

// The count goes to disk after the link is served, yet never later than the next request: a copy
// made the moment a link is served waits for the count before it is sent.
void TestLinkMonitor::countIsOnDiskBeforeTheNextRequest()
{
    startMonitor(config(QStringLiteral("v4")));
    // What the file holds at the moment each request reaches the server. A count written too late
    // would show here as the older number.
    QVector<quint32> storedAtArrival;
    connect(m_standIn.get(), &ShortenerStandIn::requestReceived, this, [&storedAtArrival] {
        storedAtArrival.append(storedQueriesLeft());
    });
    const QString second = QStringLiteral("https://example.com/right-after");
    bool copied = false;
    // The copy is made inside the signal, while the monitor is still finishing the first link: the
    // earliest moment a next copy can come. The flag keeps the second link's own signal from
    // copying again.
    connect(m_monitor.get(), &LinkMonitor::linkClipped, this, [&second, &copied](const QUrl&) {
        if (!copied) {
            copied = true;
            clipboard()->setText(second);
        }
    });
    clipboard()->setText(QStringLiteral("https://example.com/first-of-two"));
    QTRY_COMPARE(m_clipped->count(), 2);
    // The first request finds the opened window with 200 on disk. The second finds 199, so the
    // first query was written before the second request was sent.
    QCOMPARE(storedAtArrival, (QVector<quint32>{200u, 199u}));
    QTRY_COMPARE(storedQueriesLeft(), 198u);
    QCOMPARE(m_settings->queriesLeft(), 198u);
}

void TestLinkMonitor::missingToken()
{
    DeploymentConfig noToken = config(QStringLiteral("v4"));
    noToken.pinnedService.key.clear();
    LogCapture log;
    startMonitor(noToken);

    const QString link = QStringLiteral("https://example.com/no-token");
    clipboard()->setText(link);
    // The absent key is noticed before any connection is made, so the error is there as soon as
    // the text is set.
    QCOMPARE(m_errors->size(), 1);
    QCOMPARE(errorAt(0).detail, NoTokenError);
    // The card can lead to where the key is entered.
    QCOMPARE(errorAt(0).kind, ShorteningError::Kind::Setup);
    QCOMPARE(errorAt(0).remedy, ShorteningError::Remedy::ChooseService);
    // The quote before the message is part of the log line, since QDebug puts a QString in
    // quotation marks.
    QVERIFY(log.contains(QStringLiteral("Emitting error: \"") + NoTokenError));
    // Nothing was sent, so nothing was counted.
    QCOMPARE(m_settings->queriesLeft(), 200u);
    QCOMPARE(clipboard()->text(), link);
    QVERIFY(m_standIn->requests().isEmpty());
}

void TestLinkMonitor::copyWaitsUntilServiceIsReady()
{
    startMonitor(config(QStringLiteral("v4")));
    // Stands for the time in which the key is still being fetched. The service is set up, but a
    // link sent now could be refused for want of a key.
    m_monitor->setServiceReady(false);
    const QString link = QStringLiteral("https://example.com/copied-while-the-key-is-read");
    clipboard()->setText(link);
    // Left unread: no error, no query counted.
    QVERIFY(m_errors->isEmpty());
    // Zero, not 200: the copy did not even come as far as the quota, in contrast to a service that
    // is ready but has no key.
    QCOMPARE(m_settings->queriesLeft(), 0u);

    // Becoming ready makes the monitor look at the clipboard again, so the user does not have to
    // copy the link a second time.
    m_monitor->setServiceReady(true);
    QVERIFY(m_clipped->wait());
    QCOMPARE(m_standIn->requests().size(), 1);
    QVERIFY(m_standIn->requests().constFirst().body.contains("copied-while-the-key-is-read"));
    QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
}

void TestLinkMonitor::tokenWithLineBreakIsNotSent()
{
    // A pasted token with a line break would add a header of its own to the request.
    DeploymentConfig injecting = config(QStringLiteral("v4"));
    // Written into an Authorization header as it is, the part after the line break would become a
    // header line of its own.
    injecting.pinnedService.key = QStringLiteral("0123456789\r\nX-Injected: 1");
    startMonitor(injecting);
    LogCapture log;
    const QString link = QStringLiteral("https://example.com/injected");
    clipboard()->setText(link);
    // Named as such, before any request is made.
    QTRY_COMPARE(m_errors->size(), 1);
    QCOMPARE(errorAt(0).detail, QStringLiteral("The access key contains a line break. Enter it again in Settings."));
    // Entered again, not chosen anew: the card offers no way to the Service screen, as before.
    QCOMPARE(errorAt(0).kind, ShorteningError::Kind::Setup);
    QCOMPARE(errorAt(0).remedy, ShorteningError::Remedy::None);
    // The error describes the fault without quoting the key, and the log must not hold even its
    // first part.
    QVERIFY(!log.contains(QStringLiteral("0123456789")));
    // Connections are counted rather than requests, which also rules out that the server was
    // contacted and the request then given up.
    QCOMPARE(m_standIn->connectionCount(), 0);
    // Nothing was sent, so nothing was counted.
    QCOMPARE(m_settings->queriesLeft(), 200u);
    QCOMPARE(clipboard()->text(), link);
}

void TestLinkMonitor::serviceReplies_data()
{
    // Chooses one of the two interfaces of the same service, which report their failures
    // differently.
    QTest::addColumn<QString>("api");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("v4 HTTP 500") << "v4" << 500 << QByteArray(R"({"message":"INTERNAL_ERROR"})");
    QTest::newRow("v4 HTTP 403 bad token") << "v4" << 403 << QByteArray(R"({"message":"FORBIDDEN"})");
    // A limit set by the service itself, told by a status. It is separate from the count of 200 a
    // day, which the monitor keeps and checks without asking anyone.
    QTest::newRow("v4 HTTP 429 monthly limit")
        << "v4" << 429 << QByteArray(R"({"message":"MONTHLY_LIMIT_EXCEEDED","resource":"bitlinks"})");
    QTest::newRow("v4 HTTP 500 without JSON") << "v4" << 500 << QByteArray("<html>oops</html>");
    QTest::newRow("v3 HTTP 410 retired") << "v3" << 410 << QByteArray("<html>Gone</html>");
    QTest::newRow("v3 HTTP 403") << "v3" << 403 << QByteArray();
    QTest::newRow("v3 HTTP 500") << "v3" << 500 << QByteArray();
    // A success status does not make a success: this body breaks off, and the next one is valid
    // JSON without the field for the short link.
    QTest::newRow("v4 malformed body") << "v4" << 201 << QByteArray("{\"link\":");
    QTest::newRow("v4 body of another shape") << "v4" << 200 << QByteArray(R"({"id":"bit.ly/x"})");
    // This interface can report a failure inside a reply with status 200, so the status in the
    // body has to be read as well.
    QTest::newRow("v3 error status in a 200 reply")
        << "v3" << 200 << QByteArray(R"({"status_code":500,"status_txt":"INVALID_LOGIN","data":[]})");
}

void TestLinkMonitor::serviceReplies()
{
    QFETCH(QString, api);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    startMonitor(config(api));
    m_standIn->enqueue({status, body, 0, ShortenerStandIn::Mode::Answer});
    LogCapture log;
    const QString link = QStringLiteral("https://example.com/failing");
    clipboard()->setText(link);
    // Ten seconds instead of the usual five, still well below the 30-second deadline, so the error
    // is the service's reply and not a timeout.
    QVERIFY(m_errors->wait(10000));

    // Every HTTP reply, whatever its status, is the service's to read, and its text is the card's.
    std::unique_ptr<ShortenerService> service = serviceFor(config(api));
    // A second service object reads the same reply, so the expected text comes from the code under
    // test's own reader. What is checked here is that the monitor passes this text on unchanged
    // apart from the redaction.
    QVERIFY(!service->handleReply(status, body).shortUrl.isValid());
    QCOMPARE(m_errors->size(), 1);
    QCOMPARE(errorAt(0).detail, service->redacted(service->errorString()));
    // The card names the link; a refused key, and only that, leads to where the key is checked.
    QCOMPARE(errorAt(0).link, link);
    // Derived from the error's text, so the offered remedy and the text cannot contradict each
    // other in any row.
    const bool refusedKey
        = errorAt(0).detail.startsWith(QLatin1String("The shortening service refused the access key."));
    QCOMPARE(errorAt(0).remedy, refusedKey ? ShorteningError::Remedy::CheckKey : ShorteningError::Remedy::None);
    // Fixes one row that must be a refused key. Otherwise the comparison above would also hold if
    // no reply were ever recognised as one.
    if (api == QLatin1String("v4") && status == 403) {
        QVERIFY(refusedKey);
    }
    QVERIFY(log.contains(QString::number(status)));
    QVERIFY(m_clipped->isEmpty());
    QCOMPARE(clipboard()->text(), link);
    // The service was asked, so the query counts, just as for a reply that brings a link.
    QCOMPARE(m_settings->queriesLeft(), 199u);
    QCOMPARE(m_standIn->requests().size(), 1);

    verifyShortensAgain();
}

void TestLinkMonitor::transportFailures_data()
{
    QTest::addColumn<ShortenerStandIn::Mode>("mode");
    QTest::addColumn<int>("bodySize");
    // For a trickled reply this is the pause between bytes: 100 bytes at 40 ms apart take about 4
    // seconds, four times the deadline of 1000 ms set for that row.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<ShortenerStandIn::CertificateKind>("certificate");
    // Whether the server's certificate is handed to the client as a trusted one. Without it the
    // certificate is intact but unknown.
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<int>("requests"); // the stand-in reads at most one copy of the request
    QTest::addColumn<QString>("error"); // a regular expression the whole text must match
    QTest::addColumn<QString>("logged"); // the technical text the log keeps

    using Mode = ShortenerStandIn::Mode;
    using Kind = ShortenerStandIn::CertificateKind;
    const QString server = QStringLiteral("127\\.0\\.0\\.1:\\d+");
    QTest::newRow("dropped connection") << Mode::Drop << 0 << 0 << 30000 << Kind::Valid << true << true << 1
                                        << "The shortening service at " + server
            + " closed the connection without a complete reply\\."
                                        << "Request failed:";
    // Unlike a dropped connection, a part of the reply does arrive. The user reads the same text
    // in both cases, and only the log tells them apart.
    QTest::newRow("connection closed in the middle of the reply")
        << Mode::Truncate << 100 << 0 << 30000 << Kind::Valid << true << true << 1
        << "The shortening service at " + server + " closed the connection without a complete reply\\."
        << "in the middle of the reply";
    // The request arrives, so it counts as one, but the server stays silent for longer than the
    // 300 ms allowed.
    QTest::newRow("no answer within the deadline") << Mode::NoAnswer << 0 << 0 << 300 << Kind::Valid << true << true
                                                   << 1 << "The shortening service did not answer in time\\."
                                                   << "No complete reply within 300 ms";
    // Each byte comes well within the deadline; the whole reply does not.
    QTest::newRow("reply trickled past the deadline") << Mode::Trickle << 100 << 40 << 1000 << Kind::Valid << true
                                                      << true << 1 << "The shortening service did not answer in time\\."
                                                      << "No complete reply within 1000 ms";
    // 64 * 1024 + 1 is 65537, one byte above the limit of 65536. The status is a success, so only
    // the size can be the reason for the refusal.
    QTest::newRow("reply too large") << Mode::Answer << 64 * 1024 + 1 << 0 << 30000 << Kind::Valid << true << true << 1
                                     << "The shortening service sent a reply that is too large\\."
                                     << "Reply larger than 65536 bytes";
    QTest::newRow("untrusted certificate")
        << Mode::Answer << 0 << 0 << 30000 << Kind::Valid << false << true << 0
        << "The shortening service at " + server + " presented a certificate that is not trusted\\."
        << "self-signed";
    // For the three certificate rows the number of requests is 0: the connection has to fail
    // before the token and the link are sent to a server that has not proved its identity.
    QTest::newRow("expired certificate") << Mode::Answer << 0 << 0 << 30000 << Kind::Expired << true << true << 0
                                         << "The shortening service at " + server
            + " presented an expired certificate\\."
                                         << "expired";
    QTest::newRow("certificate for another name")
        << Mode::Answer << 0 << 0 << 30000 << Kind::OtherName << true << true << 0
        << "The shortening service at " + server + " presented a certificate for another name\\."
        << "host name did not match";
    // The server is closed before the link is copied, so there is an address to try but nobody
    // behind it.
    QTest::newRow("connection refused") << Mode::Answer << 0 << 0 << 30000 << Kind::Valid << true << false << 0
                                        << "The shortening service at " + server + " refused the connection\\."
                                        << "Connection refused";
}

void TestLinkMonitor::transportFailures()
{
    QFETCH(ShortenerStandIn::Mode, mode);
    QFETCH(int, bodySize);
    QFETCH(int, delayMs);
    QFETCH(int, timeoutMs);
    QFETCH(ShortenerStandIn::CertificateKind, certificate);
    QFETCH(bool, trusted);
    QFETCH(bool, listening);
    QFETCH(int, requests);
    QFETCH(QString, error);
    QFETCH(QString, logged);

    const QString certificateFile = certificatePath(certificate);
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(
        certificateFile,
        certificate == ShortenerStandIn::CertificateKind::Valid ? m_key : certificateFile + QStringLiteral(".key")));
    DeploymentConfig deployment = config(QStringLiteral("v4"));
    deployment.timeoutMs = timeoutMs;
    // The faulty certificates are trusted as such. Expiry and name are then the only faults left,
    // and neither may be overlooked because the certificate is a known one.
    deployment.caCertsPath = trusted ? certificateFile : QString();
    startMonitor(deployment);
    if (!listening) {
        // Only now, as the configuration had to ask the listening server for its port first.
        m_standIn->close();
    }
    // Every request is answered so: a second copy of it would meet the same fate and be counted.
    m_standIn->setFallback({201, QByteArray(bodySize, ' '), delayMs, mode});

    LogCapture log;
    const QString link = QStringLiteral("https://example.com/failing");
    clipboard()->setText(link);
    QVERIFY(m_errors->wait(10000));
    const QString text = errorAt(0).detail;
    QCOMPARE(errorAt(0).kind, ShorteningError::Kind::Connection);
    QCOMPARE(errorAt(0).remedy, ShorteningError::Remedy::None);
    QCOMPARE(errorAt(0).link, link);
    const QString lines = log.lines().join(QLatin1Char('\n'));
    // The pattern has to cover the whole text, so technical details added for the user would fail
    // here; they belong in the log, which the next check reads.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error)).match(text).hasMatch(),
             qPrintable(text + QLatin1Char('\n') + lines));
    QVERIFY2(log.contains(logged), qPrintable(lines));
    QVERIFY(m_clipped->isEmpty());
    QCOMPARE(clipboard()->text(), link);
    // The query is taken before the connection is tried, so even a refused connection costs one.
    QCOMPARE(m_settings->queriesLeft(), 199u);
    // Also shows that a failed request is not repeated on its own: a second attempt would be
    // counted by the server, which answers each one alike.
    QCOMPARE(m_standIn->requests().size(), requests);

    // The monitor is idle again: the next link is shortened.
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(m_certificate, m_key));
    m_monitor.reset();
    startMonitor(config(QStringLiteral("v4")));
    verifyShortensAgain();
}

void TestLinkMonitor::tokenNeverReachesLogOrUser()
{
    // The real log file of a run, through the application's own message handler.
    const QtMessageHandler previous = qInstallMessageHandler(fileMessageHandler);
    // Depends on the organisation and application names, which main() sets before the application
    // object is made.
    const QString logPath
        = QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/Corvala.log");

    // This interface carries the token in the address. Any message quoting the address, such as
    // one from a failed transfer, would give the token away.
    DeploymentConfig deployment = config(QStringLiteral("v3"));
    // Short, because one of the replies below never comes and has to run into the deadline.
    deployment.timeoutMs = 300;
    startMonitor(deployment);
    // A service may repeat what it was sent. This text brings the token back in a reply, from
    // where it could enter a log line or an error text.
    const QByteArray echo = R"({"status_txt":"INVALID_LOGIN","echo":"access_token=)" + Token.toLatin1() + "\"}";
    const QVector<ShortenerStandIn::Reply> replies = {
        {410, "<html>Gone</html>", 0, ShortenerStandIn::Mode::Answer},
        {403, echo, 0, ShortenerStandIn::Mode::Answer},
        {500, echo, 0, ShortenerStandIn::Mode::Answer},
        {200, echo, 0, ShortenerStandIn::Mode::Answer},
        {0, {}, 0, ShortenerStandIn::Mode::NoAnswer},
        {200, {}, 0, ShortenerStandIn::Mode::Answer},
    };
    // One failure at a time: the next link is copied only after the last error has been signalled.
    // The paths differ, so no copy is passed over as unchanged.
    for (int i = 0; i < replies.size(); ++i) {
        m_standIn->enqueue(replies.at(i));
        clipboard()->setText(QStringLiteral("https://example.com/secret/%1").arg(i));
        QTRY_COMPARE_WITH_TIMEOUT(m_errors->size(), i + 1, 10000);
    }
    // The handler of the test takes over again before the file is read, so results reported from
    // here on do not go into the application's log.
    qInstallMessageHandler(previous);

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray contents = log.readAll();
    // Each of the six failures has to be in the file. Without this, an empty or incomplete log
    // would also pass the search for the token.
    QCOMPARE(contents.count("Emitting error:"), replies.size());
    // Shows that the log says something useful about a failure, so keeping the token out was not
    // bought by logging nothing.
    QVERIFY(contents.contains("410 Gone"));
    QVERIFY(!contents.contains(Token.toLatin1()));
    for (const QList<QVariant>& error : qAsConst(*m_errors)) {
        QVERIFY(!error.at(0).value<ShorteningError>().detail.contains(Token));
    }
}

void TestLinkMonitor::neverSent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("inHistory"); // a short link the history holds beforehand

    // The link matches the pattern example.com and would normally be sent. Only the mark set
    // beside the text holds it back.
    QTest::newRow("marked secret by a password manager") << "bitly"
                                                         << ""
                                                         << "https://example.com/reset?token=hunter2" << true << "";
    QTest::newRow("bit.ly link") << "bitly"
                                 << ""
                                 << "https://bit.ly/3abcDEF" << false << "";
    // Host names do not distinguish case, so a short link in capitals is as short as any other.
    QTest::newRow("bit.ly link in capitals") << "bitly-v3"
                                             << ""
                                             << "https://BIT.LY/3abcDEF" << false << "";
    // The domain is a subdomain of example.com and so matches a pattern. It counts as short only
    // because the service is set up with this domain.
    QTest::newRow("custom short domain") << "bitly"
                                         << "go.example.com"
                                         << "https://go.example.com/x1" << false << "";
    // The server's address has a port and the link has none; the host alone is compared.
    QTest::newRow("self-hosted server's host") << "shlink"
                                               << ""
                                               << "https://127.0.0.1/abc" << false << "";
    QTest::newRow("is.gd") << "isgd"
                           << ""
                           << "https://is.gd/abc" << false << "";
    // A second domain of the same service, which the service's configured address does not reveal.
    QTest::newRow("v.gd") << "isgd"
                          << ""
                          << "https://v.gd/abc" << false << "";
    // Neither the host nor the form gives this link away; only its entry in the history says that
    // it is a short one.
    QTest::newRow("short link the history holds")
        << "shlink"
        << ""
        << "https://example.com/s/abc" << false << "https://example.com/s/abc";
}

void TestLinkMonitor::neverSent()
{
    QFETCH(QString, kind);
    QFETCH(QString, domain);
    QFETCH(QString, text);
    QFETCH(bool, secret);
    QFETCH(QString, inHistory);

    // Without these patterns the links would be ignored because nothing matches, and the test
    // would say nothing about short links.
    m_settings->addPattern(QStringLiteral("is.gd"));
    m_settings->addPattern(QStringLiteral("v.gd"));
    m_settings->addPattern(QStringLiteral("127.0.0.1"));
    DeploymentConfig deployment = config(QStringLiteral("v4"));
    deployment.pinnedService.kind = kind;
    deployment.pinnedService.domain = domain;
    m_standIn->setExpectedToken(kind == QLatin1String("isgd") ? QByteArray() : Token.toLatin1());
    startMonitor(deployment);
    if (!inHistory.isEmpty()) {
        // The entry is added after the start, so the monitor has to look into the history at the
        // time of the copy.
        QVERIFY(m_history->add(
            {0, QDateTime::currentDateTimeUtc(), "https://example.com/long", inHistory, kind, "any", QString()}));
    }

    LogCapture log;
    // A data object instead of setText(), because the mark is a second format that has to arrive
    // together with the text.
    auto* data = new QMimeData;
    data->setText(text);
    if (secret) {
        // The format by which password managers on KDE ask clipboard tools to leave a text alone.
        // It has to be checked before anything about the text is logged.
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    }
    clipboard()->setMimeData(data);
    QCOMPARE(clipboard()->text(), text);
    // The quota was not even opened: a link that is short already is recognised before the
    // service's turn comes.
    QCOMPARE(m_settings->queriesLeft(), 0u);
    if (secret) {
        // Not even that something was copied.
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    } else {
        QVERIFY(log.contains(QStringLiteral("The link is short already; not sent.")));
    }

    // The monitor is idle: the next link goes out, and it is the only request.
    const int clipped = m_clipped->count();
    clipboard()->setText(QStringLiteral("https://example.com/control"));
    QTRY_COMPARE(m_clipped->count(), clipped + 1);
    QCOMPARE(m_standIn->requests().size(), 1);
    QVERIFY(m_errors->isEmpty());
}

void TestLinkMonitor::reusesShortLinkFromHistory()
{
    startMonitor(config(QStringLiteral("v4")));
    // The row is written once the clipboard holds the short link, not before.
    int rowsWhenClipped = -1;
    connect(m_monitor.get(), &LinkMonitor::linkClipped, this, [this, &rowsWhenClipped] {
        rowsWhenClipped = m_history->count();
    });
    // Created before the copy, so the later wait cannot miss the moment at which the row is
    // written.
    QSignalSpy written(m_history.get(), &HistoryStore::changed);
    const QString link = QStringLiteral("https://example.com/reused");
    clipboard()->setText(link);
    QVERIFY(m_clipped->wait());
    const QString shortLink = clipboard()->text();
    // At the signal the database was still empty. The user gets the short link without waiting for
    // the disk.
    QCOMPARE(rowsWhenClipped, 0);
    QVERIFY(written.wait());
    const HistoryEntry row = m_history->latest();
    QCOMPARE(row.longUrl, link);
    QCOMPARE(row.shortUrl, shortLink);
    QCOMPARE(row.service, QStringLiteral("bitly"));
    // The server's host without its port. Together with the service it tells which entries may be
    // used again.
    QCOMPARE(row.origin, QStringLiteral("127.0.0.1"));

    // Copied again later: the stored link at once, no request, no query, the usual signal.
    clipboard()->setText(QStringLiteral("plain words in between"));
    LogCapture log;
    clipboard()->setText(link);
    // The answer comes from the history while the text is being set, so no waiting is needed, and
    // the usual signal has been sent as well.
    QCOMPARE(clipboard()->text(), shortLink);
    QCOMPARE(m_clipped->count(), 2);
    QVERIFY(log.contains(QStringLiteral("Reusing short link from history")));
    // Still the one request and, in the next line, still 199 queries: a link served from the
    // history costs nothing.
    QCOMPARE(m_standIn->requests().size(), 1);
    QCOMPARE(m_settings->queriesLeft(), 199u);

    // Another service (here: another short domain of the same account) asks afresh.
    DeploymentConfig other = config(QStringLiteral("v4"));
    other.pinnedService.domain = QStringLiteral("go.example.net");
    // The server stays the same and only the short domain changes. That is enough to make the
    // stored link unfit, as it has the wrong domain.
    m_monitor->setService(serviceFor(other));
    clipboard()->setText(QStringLiteral("plain words again"));
    clipboard()->setText(link);
    QTRY_COMPARE(m_clipped->count(), 3);
    // The third signal alone would not show where the link came from; the second request proves
    // that it was asked for anew.
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestLinkMonitor::replyIsReadByTheServiceThatAsked()
{
    startMonitor(config(QStringLiteral("v4")));
    QSignalSpy written(m_history.get(), &HistoryStore::changed);
    clipboard()->setText(QStringLiteral("https://example.com/asked-before-the-change"));
    // Another service takes effect while the first one's request is out (it left at the copy): its
    // reply is still the first one's, read and filed as such.
    DeploymentConfig other = config(QStringLiteral("v4"));
    other.pinnedService.kind = QStringLiteral("shlink");
    // An address at which no server of this test listens. A request sent there, or repeated there,
    // could not bring the short link awaited below.
    other.pinnedService.url = QStringLiteral("https://localhost:1");
    // Called before the event loop runs again, so the request has left but its reply has not been
    // read.
    m_monitor->setService(serviceFor(other));
    QVERIFY(m_clipped->wait());
    QVERIFY(m_errors->isEmpty());
    QCOMPARE(m_standIn->requests().size(), 1);
    QVERIFY(written.wait());
    // Filed under the new service, the short link would later be offered as one of that service's
    // own.
    QCOMPARE(m_history->latest().service, QStringLiteral("bitly"));
    QCOMPARE(m_history->latest().origin, QStringLiteral("127.0.0.1"));
}

void TestLinkMonitor::shortensOnDemand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("error"); // empty: shortened
    QTest::addColumn<LinkMonitor::OnDemandOutcome>("outcome");

    using Outcome = LinkMonitor::OnDemandOutcome;
    // On demand the patterns and the switch do not decide; they only govern what happens on a mere
    // copy.
    QTest::newRow("no pattern matches") << "https://example.org/page" << true << "" << Outcome::Shortened;
    QTest::newRow("switch off") << "https://example.org/page" << false << "" << Outcome::Shortened;
    // A plain copy of this text is ignored as unchanged since the start. An explicit request must
    // not be.
    QTest::newRow("link that was there at start")
        << "https://example.com/on-the-clipboard-at-start" << true << "" << Outcome::Shortened;
    QTest::newRow("words") << "not a link" << true << "There is no link on the clipboard to shorten."
                           << Outcome::NoLink;
    QTest::newRow("no scheme") << "example.org/page" << true << "There is no link on the clipboard to shorten."
                               << Outcome::NoLink;
    // A link that is short already is told apart from a text without a link, both in the message
    // and in the outcome.
    QTest::newRow("short already") << "https://bit.ly/abc" << true << "The link on the clipboard is short already."
                                   << Outcome::AlreadyShort;
}

void TestLinkMonitor::shortensOnDemand()
{
    QFETCH(QString, text);
    QFETCH(bool, switchOn);
    QFETCH(QString, error);
    QFETCH(LinkMonitor::OnDemandOutcome, outcome);

    startMonitor(config(QStringLiteral("v4")));
    m_settings->setShorteningEnabled(switchOn);
    // The row with the link from the start must leave the clipboard untouched. Setting the text
    // again would make it a fresh copy and miss the point.
    if (clipboard()->text() != text) {
        clipboard()->setText(text);
    }
    // Placing the text has sent nothing by itself, so the request counted below comes from the
    // explicit call.
    QVERIFY(m_standIn->requests().isEmpty());

    // Whoever asked learns how it ended, and only once it has: a short link is on the clipboard by
    // then.
    std::optional<LinkMonitor::OnDemandOutcome> told;
    QString clipboardWhenTold;
    m_monitor->shortenClipboardNowAndTell([&told, &clipboardWhenTold](LinkMonitor::OnDemandOutcome result) {
        // The callback must be called once only; a second call would find a result already stored.
        QVERIFY(!told);
        told = result;
        clipboardWhenTold = clipboard()->text();
    });
    // The error column also decides which way the test goes: with an empty one a request is sent
    // and the result arrives later, otherwise the result is there when the call returns.
    if (error.isEmpty()) {
        // Asked again while the request is under way: told so, and nothing more is sent.
        std::optional<LinkMonitor::OnDemandOutcome> again;
        m_monitor->shortenClipboardNowAndTell([&again](LinkMonitor::OnDemandOutcome result) { again = result; });
        // The second caller gets its answer at once. The first request goes on and still tells its
        // own caller.
        QCOMPARE(again, std::optional(LinkMonitor::OnDemandOutcome::Busy));
        QVERIFY(m_clipped->wait());
        QCOMPARE(told, std::optional(outcome));
        // The text was read inside the callback, so the short link was on the clipboard before the
        // caller was told.
        QVERIFY(clipboardWhenTold.startsWith(QStringLiteral("https://bit.ly/")));
        QCOMPARE(m_standIn->requests().size(), 1);
        QCOMPARE(m_settings->queriesLeft(), 199u);
        QTRY_COMPARE(m_history->count(), 1);
        // Asked for again: the short link is left as it is.
        m_monitor->shortenClipboardNowAndTell([&again](LinkMonitor::OnDemandOutcome result) { again = result; });
        // The clipboard now holds the short link itself, so asking again finds nothing left to
        // shorten.
        QCOMPARE(again, std::optional(LinkMonitor::OnDemandOutcome::AlreadyShort));
        // The one error belongs to the short link asked for again. The busy answer went to its
        // caller only.
        QCOMPARE(m_errors->size(), 1);
        QCOMPARE(m_standIn->requests().size(), 1);
    } else {
        QCOMPARE(told, std::optional(outcome));
        QCOMPARE(m_errors->size(), 1);
        QCOMPARE(errorAt(0).detail, error);
        QCOMPARE(clipboard()->text(), text);
        QVERIFY(m_standIn->requests().isEmpty());
    }
}

void TestLinkMonitor::restoresOriginal()
{
    startMonitor(config(QStringLiteral("v4")));
    // With an empty history and nothing shortened yet there is nothing to put back.
    QVERIFY(m_monitor->lastOriginal().isEmpty());
    const QString link = QStringLiteral("https://example.com/original");
    clipboard()->setText(link);
    QVERIFY(m_clipped->wait());
    QCOMPARE(m_monitor->lastOriginal(), link);

    // Puts a link on the clipboard that matches a pattern. The monitor has to recognise it as its
    // own write, or it would replace it with the short link again.
    m_monitor->restoreOriginal();
    QCOMPARE(clipboard()->text(), link);
    verifyShortensAgain();
    // The original link and the control link; the restored one was neither sent nor counted as a
    // new copy.
    QCOMPARE(m_standIn->requests().size(), 2);

    // A later run finds the most recent one in the history.
    QTRY_COMPARE(m_history->count(), 2);
    startMonitor(config(QStringLiteral("v4")));
    // The new monitor has shortened nothing itself, so the answer has to come from the file: the
    // control link, the newest of the two entries.
    QCOMPARE(m_monitor->lastOriginal(), QStringLiteral("https://example.com/control/%1").arg(m_controlCount));
}

void TestLinkMonitor::sendsCleanedLinkOfWrapper()
{
    startMonitor(config(QStringLiteral("v4")));
    const QString copied
        = QStringLiteral("https://www.google.com/url?q=https%3A%2F%2Fexample.com%2Fpost%3Futm_source%3D"
                         "newsletter%26id%3D7%26fbclid%3DIwAR0&sa=D");
    const QString clean = QStringLiteral("https://example.com/post?id=7");
    clipboard()->setText(copied);
    QVERIFY(m_clipped->wait());
    // The wrapper's host matches no pattern. That the link is shortened at all shows that the
    // patterns are applied to the cleaned link.
    QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
    QCOMPARE(m_standIn->requests().size(), 1);
    QCOMPARE(m_standIn->requests().constFirst().body, "{\"long_url\":\"" + clean.toLatin1() + "\"}");
    // The history keeps both; putting back gives what was copied.
    QTRY_COMPARE(m_history->count(), 1);
    QCOMPARE(m_history->latest().longUrl, clean);
    QCOMPARE(m_history->latest().copiedText, copied);
    // The copied text rather than the cleaned one, so putting back undoes the whole change and not
    // only its last step.
    QCOMPARE(m_monitor->lastOriginal(), copied);
}

void TestLinkMonitor::campaignTagsShareOneShortLink()
{
    startMonitor(config(QStringLiteral("v4")));
    clipboard()->setText(QStringLiteral("https://example.com/page?utm_campaign=dec&utm_source=mail"));
    QVERIFY(m_clipped->wait());
    const QString shortLink = clipboard()->text();
    // The second link can be answered from the history only once the first is written there, so
    // the test waits for the row.
    QTRY_COMPARE(m_history->count(), 1);
    clipboard()->setText(QStringLiteral("https://example.com/page?utm_campaign=jan&gclid=5"));
    QTRY_COMPARE(m_clipped->count(), 2);
    QCOMPARE(clipboard()->text(), shortLink);
    QCOMPARE(m_standIn->requests().size(), 1);
    QVERIFY(m_errors->isEmpty());
}

void TestLinkMonitor::cleaningOffSendsLinkAsCopied()
{
    // Set before the monitor starts, through the test's own settings instance; the monitor's
    // instance has to find the value.
    m_settings->setCleanLinksEnabled(false);
    startMonitor(config(QStringLiteral("v4")));
    const QString copied = QStringLiteral("https://example.com/page?utm_source=mail");
    clipboard()->setText(copied);
    QVERIFY(m_clipped->wait());
    // With cleaning off the tag is part of the link and has to reach the service as it was copied.
    QCOMPARE(m_standIn->requests().constFirst().body, "{\"long_url\":\"" + copied.toLatin1() + "\"}");
    // A wrapper is no link of the pattern's site then.
    clipboard()->setText(QStringLiteral("https://www.google.com/url?q=https://example.com/other"));
    verifyShortensAgain();
    // The tagged link and the control link. The wrapper is judged by its own host, which no
    // pattern names, and is not sent.
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestLinkMonitor::patternsUseTheirService()
{
    startMonitor(config(QStringLiteral("v4")));
    // A work server beside the default Bitly: a Shlink stand-in of its own.
    ShortenerStandIn work;
    QVERIFY(work.listen(m_certificate, m_key));
    // A key of its own for the second server, so the two services cannot be confused without the
    // difference showing.
    work.setExpectedToken("work-key");
    const ServiceChoice shlink{QStringLiteral("shlink"),
                               QStringLiteral("https://127.0.0.1:%1").arg(work.serverPort()),
                               QString(),
                               QStringLiteral("work-key")};
    // The name by which the pattern refers to its service. The same text has to be used in the
    // table given to the monitor and in the settings, or the pattern falls back to the default.
    const QString id = QStringLiteral("shlink https://127.0.0.1:%1").arg(work.serverPort());
    m_monitor->setPatternServices({{id, std::shared_ptr<ShortenerService>(ServiceCatalogue::create(shlink))}});
    m_settings->addPattern(QStringLiteral("*.work.example"));
    m_settings->setPatternService(QStringLiteral("*.work.example"), id);

    clipboard()->setText(QStringLiteral("https://intranet.work.example/doc?utm_source=x"));
    QVERIFY(m_clipped->wait());
    QVERIFY2(clipboard()->text().startsWith(QStringLiteral("https://s.test/")), qPrintable(clipboard()->text()));
    QCOMPARE(work.requests().size(), 1);
    // The quote right after "doc" is the end of the JSON string: nothing follows the path, so the
    // link was cleaned for this service as well.
    QVERIFY(work.requests().constFirst().body.contains("https://intranet.work.example/doc\""));
    QVERIFY(m_standIn->requests().isEmpty());
    // The history tells the services apart.
    QTRY_COMPARE(m_history->count(), 1);
    QCOMPARE(m_history->latest().service, QStringLiteral("shlink"));

    // example.com has no service of its own, so the control link goes to the default. The counts
    // below show that the other server was left out of it.
    verifyShortensAgain();
    QCOMPARE(m_standIn->requests().size(), 1);
    QCOMPARE(work.requests().size(), 1);
    QVERIFY(m_errors->isEmpty());

    // A pattern naming a service no longer set up uses the default.
    m_monitor->setPatternServices({});
    clipboard()->setText(QStringLiteral("https://intranet.work.example/other"));
    // The third link served: the first by the other server, then the control link, then this one.
    // It has a new path, so the history cannot answer it.
    QTRY_COMPARE(m_clipped->count(), 3);
    QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
    QCOMPARE(work.requests().size(), 1);
}

void TestLinkMonitor::exclusionWinsOverEarlierMatch_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("excluded part") << "https://example.com/private/report";
    // The link as copied is on another host and touches no pattern. The exclusion can apply only
    // if it is tested against the cleaned link.
    QTest::newRow("excluded once cleaned") << "https://www.google.com/url?q=https://example.com/private/r&sa=D";
}

void TestLinkMonitor::exclusionWinsOverEarlierMatch()
{
    QFETCH(QString, link);
    // "example.com" stands first in the list; the exclusion after it.
    m_settings->addPattern(QStringLiteral("!example.com/private/*"));
    startMonitor(config(QStringLiteral("v4")));
    clipboard()->setText(link);
    // Requests go out one at a time and a waiting copy is replaced by the next, so the single
    // request alone would not tell which link it was. The check of the body below settles that.
    verifyShortensAgain();
    QCOMPARE(m_standIn->requests().size(), 1);
    QVERIFY(!m_standIn->requests().constFirst().body.contains("private"));
    QVERIFY(m_errors->isEmpty());
}

void TestLinkMonitor::cleaningAloneSpendsNoQuery()
{
    startMonitor(config(QStringLiteral("v4")));
    QSignalSpy cleaned(m_monitor.get(), &LinkMonitor::linkCleaned);
    // Holds a removable parameter, one that stays and a fragment, on a host that no pattern
    // covers.
    const QString copied = QStringLiteral("https://other.example.org/a?fbclid=IwAR0&b=1#c");

    // Off by default: a link no pattern takes stays as copied.
    clipboard()->setText(copied);
    verifyShortensAgain();
    QVERIFY(cleaned.isEmpty());
    QCOMPARE(m_standIn->requests().size(), 1);
    // Remembered after the control link, to show that the cleaning below takes nothing from the
    // quota.
    const quint32 left = m_settings->queriesLeft();

    m_settings->setCleanUnshortenedEnabled(true);
    // The added letter lengthens the fragment and makes the text one the monitor has not seen yet.
    clipboard()->setText(copied + QStringLiteral("d"));
    QTRY_COMPARE(cleaned.size(), 1);
    QCOMPARE(cleaned.at(0).at(0).toString(), QStringLiteral("https://other.example.org/a?b=1#cd"));
    QCOMPARE(clipboard()->text(), QStringLiteral("https://other.example.org/a?b=1#cd"));
    QCOMPARE(m_standIn->requests().size(), 1);
    QCOMPARE(m_settings->queriesLeft(), left);
    // The one entry is the control link's. A link that was only cleaned has no short form and is
    // not filed.
    QCOMPARE(m_history->count(), 1);
    // Undo puts the copy back, and the monitor leaves its own write alone.
    m_monitor->restoreOriginal();
    QCOMPARE(clipboard()->text(), copied + QStringLiteral("d"));
    verifyShortensAgain();
    // After the undo the clipboard again holds a link that could be cleaned. A second signal would
    // mean that the monitor undid the user's choice.
    QCOMPARE(cleaned.size(), 1);
    // A link with nothing to clean is left alone.
    clipboard()->setText(QStringLiteral("https://other.example.org/plain"));
    verifyShortensAgain();
    QCOMPARE(cleaned.size(), 1);
    // The three control links; cleaning has a signal of its own and is not reported as a shortened
    // link.
    QCOMPARE(m_clipped->size(), 3);
}

void TestLinkMonitor::onDemandCleansAndUsesPatternService()
{
    startMonitor(config(QStringLiteral("v4")));
    ShortenerStandIn work;
    QVERIFY(work.listen(m_certificate, m_key));
    const ServiceChoice isgd{
        QStringLiteral("isgd"), QStringLiteral("https://127.0.0.1:%1").arg(work.serverPort()), QString(), QString()};
    m_monitor->setPatternServices(
        {{QStringLiteral("isgd"), std::shared_ptr<ShortenerService>(ServiceCatalogue::create(isgd))}});
    m_settings->addPattern(QStringLiteral("work.example"));
    m_settings->setPatternService(QStringLiteral("work.example"), QStringLiteral("isgd"));
    // Switched off, so the copies below start nothing and each request stems from the explicit
    // call.
    m_settings->setShorteningEnabled(false);

    // The wrapped link matches the pattern work.example only after it has been taken out, and its
    // tag has to go before it is sent.
    clipboard()->setText(QStringLiteral("https://l.facebook.com/l.php?u=https%3A%2F%2Fwork.example%2Fa%3Futm_id%3D1"));
    m_monitor->shortenClipboardNow();
    QVERIFY(m_clipped->wait());
    QVERIFY2(clipboard()->text().startsWith(QStringLiteral("https://is.gd/")), qPrintable(clipboard()->text()));
    QCOMPARE(work.requests().size(), 1);
    // This service is asked by GET, so the link is found in the query. Decoding it fully gives the
    // text the service would see.
    const QUrlQuery sent(QString::fromLatin1(work.requests().constFirst().query));
    QCOMPARE(sent.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QStringLiteral("https://work.example/a"));

    // No pattern: the default service, the link cleaned all the same.
    clipboard()->setText(QStringLiteral("https://other.example.org/?gclid=1"));
    m_monitor->shortenClipboardNow();
    QTRY_COMPARE(m_clipped->size(), 2);
    QCOMPARE(m_standIn->requests().size(), 1);
    // The link lost its only parameter and the question mark with it, although neither a pattern
    // nor the switch was in play.
    QCOMPARE(m_standIn->requests().constFirst().body, QByteArray("{\"long_url\":\"https://other.example.org/\"}"));

    // An exclusion holds on demand too, and says so.
    m_settings->addPattern(QStringLiteral("!other.example.org/private"));
    clipboard()->setText(QStringLiteral("https://other.example.org/private/x"));
    m_monitor->shortenClipboardNow();
    // On a mere copy an exclusion is silent. Here the user has asked for something, so an error
    // names the pattern that stands in the way.
    QCOMPARE(m_errors->size(), 1);
    QVERIFY(errorAt(0).detail.contains(QStringLiteral("!other.example.org/private")));
    QCOMPARE(m_standIn->requests().size(), 1);
}

void TestLinkMonitor::earlierSettingsFileBehavesAsBefore()
{
    // A file as the version before cleaning and pattern services wrote it.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
    const QByteArray earlier = "[General]\nlink_hammer=true\nsubdomains_disabled=false\n\n"
                               "[clips]\n1\\url=example.com\n2\\url=bit.ly\n3\\url=news.example.org/*\nsize=3\n";
    {
        // The file object lives only in this block, so it is closed and its contents are on disk
        // before the settings read them.
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(earlier);
    }
    // What a start of the application does: a new store reads the file.
    Settings settings;
    // All three entries in their old order. Order has to survive the reading because patterns are
    // tried one after another.
    QCOMPARE(settings.patternStrings(), (QStringList{"example.com", "bit.ly", "news.example.org/*"}));
    QVERIFY(settings.patternService(QStringLiteral("example.com")).isEmpty());
    // Keys the old file does not have take their defaults: links are cleaned before they are sent,
    // but one that is not shortened is left as copied.
    QVERIFY(settings.cleanLinksEnabled());
    QVERIFY(!settings.cleanUnshortenedEnabled());
    QVERIFY(settings.otherServices().isEmpty());

    startMonitor(config(QStringLiteral("v4")));
    clipboard()->setText(QStringLiteral("https://news.example.org/today"));
    QVERIFY(m_clipped->wait());
    QVERIFY(clipboard()->text().startsWith(QStringLiteral("https://bit.ly/")));
    QCOMPARE(m_standIn->requests().size(), 1);
    // Editing the list keeps its url entries as they were, and adds no key beside them.
    settings.addPattern(QStringLiteral("more.example"));
    // A separate QSettings on the same file shows the stored keys themselves instead of what the
    // settings class makes of them.
    QSettings stored(file, QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("clips"));
    QCOMPARE(stored.value(QStringLiteral("3/url")).toString(), QStringLiteral("news.example.org/*"));
    // The new pattern is appended under the next number, and the entry before it keeps its own.
    QCOMPARE(stored.value(QStringLiteral("4/url")).toString(), QStringLiteral("more.example"));
    // Within the group the keys are relative, such as "3/url". A pattern without a service must
    // add no key to say so, or the file would change merely by being edited.
    for (const QString& key : stored.allKeys()) {
        QVERIFY2(key.endsWith(QStringLiteral("/url")) || key == QLatin1String("size"), qPrintable(key));
    }
}

// Written out instead of using Qt Test's macro, because the names have to be set before the
// application object exists. The paths of the settings, the history and the log are derived from
// them.
int main(int argc, char** argv)
{
    setApplicationIdentity();
    // A full GUI application, as the clipboard belongs to it. It is created before the test object
    // and therefore outlives it.
    QApplication app(argc, argv);
    TestLinkMonitor test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkmonitor.moc"
