// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTPS client through the proxy of the environment: a CONNECT tunnel of a local proxy, with
// and without credentials, no_proxy, and no way around a proxy that fails.
#include "AppcastCheck.h"
#include "ConnectProxy.h"
#include "DeploymentConfig.h"
#include "HttpsClient.h"
#include "LocalHttpsServer.h"
#include "ProxyChoice.h"
#include "ShortenerService.h"
#include "ShortenerStandIn.h"

#include <QtTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(HttpsClient::Failure)

namespace {

const char* const ProxyVariables[]
    = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};

} // namespace

class TestHttpsProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestGoesThroughTheTunnel_data();
    void requestGoesThroughTheTunnel();
    void noProxyGoesDirect_data();
    void noProxyGoesDirect();
    void credentialsFromTheAddress_data();
    void credentialsFromTheAddress();
    void noWayAroundAFailingProxy_data();
    void noWayAroundAFailingProxy();
    void updateCheckGoesThroughTheProxy();
    void silentProxyIsNamed();
    void noProxyList_data();
    void noProxyList();

private:
    HttpsRequest post() const;
    std::optional<HttpsClient::Result> send(const HttpsRequest& request);

    QTemporaryDir m_dir;
    QString m_certificate;
    QString m_key;
    std::unique_ptr<ShortenerStandIn> m_standIn;
    std::unique_ptr<ConnectProxy> m_proxy;
    std::unique_ptr<HttpsClient> m_client;
};

void TestHttpsProxy::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(m_certificate, m_key));
}

void TestHttpsProxy::init()
{
    DeploymentConfig config;
    config.caCertsPath = m_certificate;
    config.timeoutMs = 15000;
    for (const char* name : ProxyVariables) {
        qunsetenv(name);
    }
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(m_certificate, m_key));
    m_proxy = std::make_unique<ConnectProxy>();
    QVERIFY(m_proxy->start());
    m_client = std::make_unique<HttpsClient>(config.httpsOptions());
}

void TestHttpsProxy::cleanup()
{
    m_client.reset();
    m_proxy.reset();
    m_standIn.reset();
    for (const char* name : ProxyVariables) {
        qunsetenv(name);
    }
}

HttpsRequest TestHttpsProxy::post() const
{
    HttpsRequest request;
    request.method = "POST";
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten").arg(m_standIn->serverPort()));
    request.setHeader("Authorization", "Bearer secret-token");
    request.setHeader("Content-Type", "application/json");
    request.body = QByteArrayLiteral("{\"long_url\":\"https://example.com/a\"}");
    return request;
}

std::optional<HttpsClient::Result> TestHttpsProxy::send(const HttpsRequest& request)
{
    std::optional<HttpsClient::Result> outcome;
    m_client->send(request, [&outcome](const HttpsClient::Result& result) { outcome = result; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20000)) {
        return std::nullopt;
    }
    return outcome;
}

void TestHttpsProxy::requestGoesThroughTheTunnel_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("https_proxy") << QByteArray("https_proxy") << QByteArray("http://");
    QTest::newRow("HTTPS_PROXY") << QByteArray("HTTPS_PROXY") << QByteArray("http://");
    QTest::newRow("without a scheme") << QByteArray("https_proxy") << QByteArray();
    // curl's fallback for every protocol.
    QTest::newRow("all_proxy") << QByteArray("all_proxy") << QByteArray("http://");
    QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY") << QByteArray("http://");
    // Qt's reading of the environment for the system's setting: https falls back to http_proxy.
    QTest::newRow("the system's setting") << QByteArray("http_proxy") << QByteArray("http://");
}

void TestHttpsProxy::requestGoesThroughTheTunnel()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, prefix);

    m_standIn->setKeepAlive(true);
    qputenv(variable.constData(), prefix + m_proxy->hostAndPort());
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::None);
    QCOMPARE(result->status, 201);
    const QByteArray target = "127.0.0.1:" + QByteArray::number(m_standIn->serverPort());
    QCOMPARE(m_proxy->targets(), QList<QByteArray>{target});
    QCOMPARE(m_standIn->requests().size(), 1);

    // The kept connection is the tunnel: the next request goes on it, not around the proxy.
    const auto next = send(post());
    QVERIFY(next);
    QCOMPARE(next->status, 201);
    QCOMPARE(m_standIn->requests().size(), 2);
    QCOMPARE(m_proxy->targets().size(), 1);
}

void TestHttpsProxy::noProxyGoesDirect_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("direct");
    QTest::newRow("the address") << QByteArray("no_proxy") << QByteArray("127.0.0.1") << true;
    QTest::newRow("one of several") << QByteArray("no_proxy") << QByteArray("example.org, 127.0.0.1") << true;
    QTest::newRow("every host") << QByteArray("no_proxy") << QByteArray("*") << true;
    QTest::newRow("NO_PROXY") << QByteArray("NO_PROXY") << QByteArray("127.0.0.1") << true;
    QTest::newRow("another address") << QByteArray("no_proxy") << QByteArray("127.0.0.2") << false;
}

void TestHttpsProxy::noProxyGoesDirect()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, list);
    QFETCH(bool, direct);

    qputenv("https_proxy", "http://" + m_proxy->hostAndPort());
    qputenv(variable.constData(), list);
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->status, 201);
    QCOMPARE(m_standIn->requests().size(), 1);
    QCOMPARE(m_proxy->targets().isEmpty(), direct);
}

void TestHttpsProxy::credentialsFromTheAddress_data()
{
    QTest::addColumn<QByteArray>("userInfo");
    QTest::addColumn<HttpsClient::Failure>("failure");
    // The password as the URL must carry it: "@" and ":" percent-encoded.
    QTest::newRow("right credentials") << QByteArray("alice:p%40ss%3Aword@") << HttpsClient::Failure::None;
    QTest::newRow("wrong password") << QByteArray("alice:wrong-pass@") << HttpsClient::Failure::ProxyCredentialsRefused;
    QTest::newRow("none") << QByteArray() << HttpsClient::Failure::ProxyAuthenticationRequired;
}

void TestHttpsProxy::credentialsFromTheAddress()
{
    QFETCH(QByteArray, userInfo);
    QFETCH(HttpsClient::Failure, failure);

    m_proxy->requireCredentials("alice:p@ss:word");
    qputenv("https_proxy", "http://" + userInfo + m_proxy->hostAndPort());
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->failure, failure);
    QCOMPARE(m_standIn->requests().size(), failure == HttpsClient::Failure::None ? 1 : 0);
    QVERIFY(!m_proxy->targets().isEmpty());
    if (failure == HttpsClient::Failure::None) {
        QCOMPARE(m_proxy->authorizations().constLast(),
                 QByteArray("Basic ") + QByteArray("alice:p@ss:word").toBase64());
        return;
    }
    QVERIFY(!ShortenerService::transportErrorText(*result).isEmpty());
    QVERIFY2(result->detail.contains(QString::fromLatin1(m_proxy->hostAndPort())), qPrintable(result->detail));
    // Credentials that were set are not asked for again: the words say they were refused.
    if (failure == HttpsClient::Failure::ProxyCredentialsRefused) {
        const QString text = ShortenerService::transportErrorText(*result);
        QVERIFY2(text.contains(QLatin1String("refused")) && text.contains(QString::fromLatin1(m_proxy->hostAndPort())),
                 qPrintable(text));
    }
    // Neither the user's words nor the log's quote a password.
    for (const QString& text : {ShortenerService::transportErrorText(*result), result->detail}) {
        for (const char* password : {"wrong-pass", "p@ss", "p%40ss"}) {
            QVERIFY2(!text.contains(QLatin1String(password)), qPrintable(text));
        }
    }
}

void TestHttpsProxy::noWayAroundAFailingProxy_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("refusedBeforeSending");
    QTest::newRow("tunnel refused") << QByteArray("http://PROXY") << 403 << false;
    QTest::newRow("nobody listens there") << QByteArray("http://127.0.0.1:1") << 0 << false;
    QTest::newRow("a kind of proxy not supported") << QByteArray("ftp://user:secret@PROXY") << 0 << true;
    QTest::newRow("not an address") << QByteArray("http://[::1") << 0 << true;
}

void TestHttpsProxy::noWayAroundAFailingProxy()
{
    QFETCH(QByteArray, address);
    QFETCH(int, refusal);
    QFETCH(bool, refusedBeforeSending);

    m_proxy->refuseWith(refusal);
    qputenv("https_proxy", QByteArray(address).replace("PROXY", m_proxy->hostAndPort()));
    std::optional<HttpsClient::Result> outcome;
    const bool sent = m_client->send(post(), [&outcome](const HttpsClient::Result& result) { outcome = result; });
    QCOMPARE(sent, !refusedBeforeSending);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QVERIFY2(outcome->failure == HttpsClient::Failure::ProxyFailed, qPrintable(outcome->detail));
    QCOMPARE(outcome->status, 0);
    QVERIFY(!ShortenerService::transportErrorText(*outcome).isEmpty());
    QVERIFY2(!outcome->detail.contains(QLatin1String("secret")), qPrintable(outcome->detail));
    // Never sent directly in the proxy's place.
    QCOMPARE(m_standIn->requests().size(), 0);
    // Qt's socket may ask a refusing proxy twice for the tunnel; the request goes in neither.
    QCOMPARE(m_proxy->targets().isEmpty(), refusal == 0);
}

void TestHttpsProxy::updateCheckGoesThroughTheProxy()
{
    LocalHttpsServer server;
    QVERIFY(server.start());
    DeploymentConfig config;
    config.caCertsPath = server.certificatePath();
    config.timeoutMs = 15000;
    server.setResponse(200, QByteArrayLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel><item><title>Corvala</title><link>https://corvala.example/releases/9.0</link>
    <enclosure url="https://corvala.example/corvala.exe" length="1" type="application/octet-stream"
      sparkle:version="9.0"/>
  </item></channel>
</rss>
)"));
    qputenv("https_proxy", "http://" + m_proxy->hostAndPort());

    AppcastCheck check(
        server.url(QStringLiteral("/appcast.xml")), QVersionNumber(1, 0), config.httpsOptions(), nullptr);
    QSignalSpy finished(&check, &AppcastCheck::finished);
    check.startAsync();
    QVERIFY(finished.wait(20000));
    QVERIFY(check.update());
    QCOMPARE(check.update()->displayVersion, QStringLiteral("9.0"));
    QCOMPARE(server.requestPaths(), QStringList{QStringLiteral("/appcast.xml")});
    QCOMPARE(m_proxy->targets(), QList<QByteArray>{"127.0.0.1:" + QByteArray::number(server.serverPort())});
}

void TestHttpsProxy::noProxyList_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("bypassed");
    QTest::newRow("the host") << QByteArray("example.com") << "example.com" << true;
    QTest::newRow("a host below") << QByteArray("example.com") << "api.example.com" << true;
    QTest::newRow("leading dot") << QByteArray(".example.com") << "api.example.com" << true;
    QTest::newRow("leading star") << QByteArray("*.example.com") << "api.example.com" << true;
    QTest::newRow("only whole labels") << QByteArray("example.com") << "badexample.com" << false;
    QTest::newRow("not a host above") << QByteArray("api.example.com") << "example.com" << false;
    QTest::newRow("case and final dot") << QByteArray("Example.COM.") << "API.example.com" << true;
    QTest::newRow("spaces in the list") << QByteArray(" foo.org ,  example.com ") << "example.com" << true;
    QTest::newRow("IPv6 address") << QByteArray("::1") << "::1" << true;
    QTest::newRow("an address is no suffix") << QByteArray("0.0.1") << "127.0.0.1" << false;
    QTest::newRow("empty list") << QByteArray() << "example.com" << false;
    QTest::newRow("empty entries") << QByteArray(",,.,") << "example.com" << false;
    // Networks, as curl reads them; a name is never resolved to be compared with one.
    QTest::newRow("network holds the address") << QByteArray("10.0.0.0/8,127.0.0.0/8") << "127.0.0.1" << true;
    QTest::newRow("network without the address") << QByteArray("10.0.0.0/8") << "127.0.0.1" << false;
    QTest::newRow("IPv6 network") << QByteArray("fd00::/8") << "fd12::1" << true;
    QTest::newRow("a name is not in a network") << QByteArray("127.0.0.0/8") << "localhost" << false;
    QTest::newRow("a broken network") << QByteArray("127.0.0.0/99") << "127.0.0.1" << false;
}

void TestHttpsProxy::noProxyList()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, host);
    QFETCH(bool, bypassed);
    QCOMPARE(ProxyChoice::bypasses(list, host), bypassed);
}

// A proxy that takes the CONNECT and never answers it is named as the one that kept the request
// waiting, not the shortening service, which was never reached.
void TestHttpsProxy::silentProxyIsNamed()
{
    DeploymentConfig config;
    config.caCertsPath = m_certificate;
    config.timeoutMs = 500;
    HttpsClient client(config.httpsOptions());
    m_proxy->stayQuiet();
    qputenv("https_proxy", "http://" + m_proxy->hostAndPort());
    std::optional<HttpsClient::Result> outcome;
    QVERIFY(client.send(post(), [&outcome](const HttpsClient::Result& result) { outcome = result; }));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QCOMPARE(outcome->failure, HttpsClient::Failure::ProxyTimedOut);
    QTRY_COMPARE(m_proxy->targets().size(), 1);
    const QString text = ShortenerService::transportErrorText(*outcome);
    QVERIFY2(text.contains(QString::fromLatin1(m_proxy->hostAndPort())), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("shortening service")), qPrintable(text));
    QCOMPARE(m_standIn->requests().size(), 0);
}

QTEST_MAIN(TestHttpsProxy)
#include "tst_httpsproxy.moc"
