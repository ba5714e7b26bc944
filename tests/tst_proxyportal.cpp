// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTPS client through the desktop's proxy setting, asked of the desktop portal's
// ProxyResolver for each request's host when no proxy variable is set.
#include "ConnectProxy.h"
#include "DeploymentConfig.h"
#include "HttpsClient.h"
#include "PortalProxyResolver.h"
#include "ShortenerStandIn.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QtTest>

#include <memory>
#include <optional>

// Runs on a private session bus of its own (dbus-run-session with a configuration that starts no
// service), where the test stands in for the desktop portal.
namespace {

// Sends one POST per case and tells which way it took from what three local endpoints noted: the
// fake portal its lookups, the CONNECT proxy its targets, the HTTPS server its requests. init()
// builds the endpoints and the client afresh, a case sets the portal's answer and decides whether
// the portal appears on the bus, and send() runs the request to its result. cleanup() then
// releases the bus name and object path so that the next case can claim them again.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// A name in Qt's own list of connections, not on the bus. The fake portal gets a connection apart
// from sessionBus(), which the resolver uses, so a lookup really crosses the bus between two
// peers.
const QString PortalConnection = QStringLiteral("stand-in-portal");
// Both spellings are listed because environment names are case-sensitive on Unix, and one
// inherited from the shell would decide the route before the desktop is asked.
const char* const ProxyVariables[]
    = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};

// The portal's ProxyResolver: answers every Lookup with `proxies`, and notes the addresses asked.
class StandInPortal : public QDBusVirtualObject
{
public:
    QStringList proxies;
    QStringList asked;

    explicit StandInPortal(const QDBusConnection& connection)
        : m_connection(connection)
    { }

    // Registers the object before the name, so whoever sees the name finds the object behind it.
    // Until this is called the bus has no portal, which is what the "no portal" row needs.
    bool start()
    {
        return m_connection.registerVirtualObject(PortalPath, this) && m_connection.registerService(PortalService);
    }

    QString introspect(const QString&) const override { return QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.ProxyResolver")
            && message.member() == QLatin1String("Lookup")) {
            asked.append(message.arguments().value(0).toString());
            // The list travels as a single string-array argument, not as one argument per address.
            m_connection.send(message.createReply(proxies));
        } else {
            // An error reply ends the caller's wait at once; without it the call would run into
            // its timeout.
            m_connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }

private:
    QDBusConnection m_connection;
};

} // namespace

// Lets addColumn() and QFETCH carry the enum through QVariant. The macro has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(HttpsClient::Failure)

class TestProxyPortal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void desktopChoosesTheWay_data();
    void desktopChoosesTheWay();
    void variableWinsOverTheDesktop();

private:
    std::optional<HttpsClient::Result> send();

    QTemporaryDir m_dir;
    QString m_certificate;
    QString m_key;
    std::unique_ptr<StandInPortal> m_portal;
    // The client's desktopProxies callback reaches this object, so it must outlive m_client.
    // cleanup() resets the client first, and the order of these members gives the same result on
    // destruction.
    std::unique_ptr<PortalProxyResolver> m_resolver;
    std::unique_ptr<ShortenerStandIn> m_standIn;
    std::unique_ptr<ConnectProxy> m_proxy;
    std::unique_ptr<HttpsClient> m_client;
};

void TestProxyPortal::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "Needs a private session bus: run under dbus-run-session");
    QVERIFY(m_dir.isValid());
    m_certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(m_certificate, m_key));
}

void TestProxyPortal::init()
{
    for (const char* name : ProxyVariables) {
        qunsetenv(name);
    }
    const QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, PortalConnection);
    QVERIFY(portalBus.isConnected());
    m_portal = std::make_unique<StandInPortal>(portalBus);
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(m_certificate, m_key));
    m_proxy = std::make_unique<ConnectProxy>();
    QVERIFY(m_proxy->start());
    m_resolver = std::make_unique<PortalProxyResolver>(QDBusConnection::sessionBus());
    DeploymentConfig config;
    config.caCertsPath = m_certificate;
    // Less than the 20000 ms that send() waits, which leaves the client time to report a timeout
    // itself.
    config.timeoutMs = 15000;
    HttpsOptions options = config.httpsOptions();
    options.desktopProxies = [this](const QString& address, std::function<void(const QStringList&)> done) {
        m_resolver->lookup(address, std::move(done));
    };
    m_client = std::make_unique<HttpsClient>(options);
}

void TestProxyPortal::cleanup()
{
    m_client.reset();
    m_resolver.reset();
    m_proxy.reset();
    m_standIn.reset();
    QDBusConnection portalBus(PortalConnection);
    // After the "no portal" row there is nothing to release, and both calls then have no effect.
    portalBus.unregisterService(PortalService);
    portalBus.unregisterObject(PortalPath);
    m_portal.reset();
    QDBusConnection::disconnectFromBus(PortalConnection);
    for (const char* name : ProxyVariables) {
        qunsetenv(name);
    }
}

// Runs the event loop until the callback has delivered a result; the fake portal answers from this
// same loop, so a blocking wait would starve it. An empty optional means that no result came in
// time, and callers check for that before reading the failure.
std::optional<HttpsClient::Result> TestProxyPortal::send()
{
    HttpsRequest request;
    request.method = "POST";
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten?secret=1").arg(m_standIn->serverPort()));
    request.setHeader("Content-Type", "application/json");
    request.body = QByteArrayLiteral("{\"long_url\":\"https://example.com/a\"}");
    std::optional<HttpsClient::Result> outcome;
    m_client->send(request, [&outcome](const HttpsClient::Result& result) { outcome = result; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20000)) {
        return std::nullopt;
    }
    return outcome;
}

void TestProxyPortal::desktopChoosesTheWay_data()
{
    QTest::addColumn<bool>("portal");
    QTest::addColumn<QStringList>("proxies");
    QTest::addColumn<bool>("tunnel");
    QTest::addColumn<HttpsClient::Failure>("failure");
    // "PROXY" stands for the local CONNECT proxy's address.
    QTest::newRow("the desktop's proxy") << true << QStringList{"http://PROXY"} << true << HttpsClient::Failure::None;
    QTest::newRow("first usable one") << true << QStringList{"socks4://127.0.0.1:1", "http://PROXY"} << true
                                      << HttpsClient::Failure::None;
    QTest::newRow("direct") << true << QStringList{"direct://"} << false << HttpsClient::Failure::None;
    QTest::newRow("no portal") << false << QStringList() << false << HttpsClient::Failure::None;
    // Never around what the desktop chose.
    QTest::newRow("no usable proxy") << true << QStringList{"socks4://127.0.0.1:1"} << false
                                     << HttpsClient::Failure::ProxyFailed;
}

void TestProxyPortal::desktopChoosesTheWay()
{
    QFETCH(bool, portal);
    QFETCH(QStringList, proxies);
    QFETCH(bool, tunnel);
    QFETCH(HttpsClient::Failure, failure);
    // The proxy's port is known only after init(), while the data function runs before it, so the
    // placeholder is filled in here.
    proxies.replaceInStrings(QStringLiteral("PROXY"), QString::fromLatin1(m_proxy->hostAndPort()));
    m_portal->proxies = proxies;
    if (portal) {
        QVERIFY(m_portal->start());
    }

    const auto result = send();
    QVERIFY(result);
    QCOMPARE(result->failure, failure);
    const QByteArray target = "127.0.0.1:" + QByteArray::number(m_standIn->serverPort());
    QCOMPARE(m_proxy->targets(), tunnel ? QList<QByteArray>{target} : QList<QByteArray>{});
    // With ProxyFailed the server must have seen nothing: an empty target list alone would also
    // fit a request that went direct.
    QCOMPARE(m_standIn->requests().size(), failure == HttpsClient::Failure::None ? 1 : 0);
    // The desktop learns the host, never the path or the query.
    if (portal) {
        QCOMPARE(m_portal->asked, QStringList{QStringLiteral("https://127.0.0.1:%1/").arg(m_standIn->serverPort())});
    }
}

// A proxy variable is the user's choice for this program: the desktop is not asked.
void TestProxyPortal::variableWinsOverTheDesktop()
{
    // Nothing of the test listens on port 1, so following the portal's answer could not give the
    // expected result.
    m_portal->proxies = QStringList{QStringLiteral("http://127.0.0.1:1")};
    QVERIFY(m_portal->start());
    // Set once init() has built the client, so the case passes only if the environment is read
    // after construction.
    qputenv("https_proxy", "http://" + m_proxy->hostAndPort());
    const auto result = send();
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::None);
    QCOMPARE(m_proxy->targets().size(), 1);
    QVERIFY(m_portal->asked.isEmpty());
}

QTEST_GUILESS_MAIN(TestProxyPortal)
#include "tst_proxyportal.moc"
