// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP/1.1 client of the shortening requests, against the local stand-in of the service.
#include "BuildConfig.h"
#include "HttpsClient.h"
#include "HttpsExchange.h"
#include "ShortenerService.h"
#include "ShortenerStandIn.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QtTest>

#include <memory>
#include <optional>

// Sends real requests through the client to a server inside the test process and checks both ends:
// the result the client reports, and the requests and connections the server counted. A new server
// and a new client are made for every test function and data row, so counts start at zero and no
// kept connection carries over. Only the certificate files are shared. Client and server run on
// the same event loop, so nothing moves between them until a test waits, which send() does for
// most cases. These macros let the enums be column types in the tables.
Q_DECLARE_METATYPE(ShortenerStandIn::Mode)
Q_DECLARE_METATYPE(ShortenerStandIn::CertificateKind)
Q_DECLARE_METATYPE(HttpsClient::Failure)

namespace {

// A host name longer than DNS allows: the resolver refuses it without asking any server.
QString unresolvableHost()
{
    // 63 is the longest label DNS allows, so the labels are valid and only the total is not: 4 *
    // 63 characters, 4 dots and the 7 of "example" make 263, above the limit of 253.
    const QString label(63, QLatin1Char('a'));
    return QStringList{label, label, label, label, QStringLiteral("example")}.join(QLatin1Char('.'));
}

} // namespace

// Functions ending in _data fill the table for the test of the same name. initTestCase() runs once
// before everything, while init() and cleanup() run around every row of a table, not just around
// every function.
class TestHttpsClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestOnTheWire_data();
    void requestOnTheWire();
    void anyMethod_data();
    void anyMethod();
    void invalidMethodsAreNotSent_data();
    void invalidMethodsAreNotSent();
    void unsafeRequestsAreNotSent_data();
    void unsafeRequestsAreNotSent();
    void plainHttpOnlyToThisComputer_data();
    void plainHttpOnlyToThisComputer();
    void replyFraming_data();
    void replyFraming();
    void replySizeBound_data();
    void replySizeBound();
    void failures_data();
    void failures();
    void requestIsSentOnceWhenTheConnectionDrops_data();
    void requestIsSentOnceWhenTheConnectionDrops();
    void keptConnection_data();
    void keptConnection();
    void closedIdleConnectionIsReplaced_data();
    void closedIdleConnectionIsReplaced();
    void idleLimitFollowsTheServer_data();
    void idleLimitFollowsTheServer();
    void announcedIdleTimeIsHonoured_data();
    void announcedIdleTimeIsHonoured();
    void newConnectionResumesTheSession();
    void busyConnectionCarriesNoSecondRequest();
    void keptConnectionFollowsTheTrust();
    void requestCertificatesAreHonoured_data();
    void requestCertificatesAreHonoured();
    void requestLeavesWithoutDelay();
    void hostileReplies_data();
    void hostileReplies();
    void plainHttpOnTheHttpsPort();
    void connectionIsReadInBoundedSteps();

private:
    // A POST of a v4 request to the stand-in.
    ShortenerRequest post() const;
    // Sends and waits for the outcome.
    std::optional<HttpsClient::Result> send(const ShortenerRequest& request) { return send(request.toHttpsRequest()); }
    std::optional<HttpsClient::Result> send(const HttpsRequest& request);
    // A new client, trusting the certificates of `caFile` beside the system's.
    void useOptions(const QString& caFile, int timeoutMs = 30000);

    // Holds the certificates and keys for the whole run and deletes them with the test object.
    // failures() adds further pairs to it.
    QTemporaryDir m_dir;
    QString m_certificate;
    QString m_key;
    std::unique_ptr<ShortenerStandIn> m_standIn;
    std::unique_ptr<HttpsClient> m_client;
};

void TestHttpsClient::initTestCase()
{
    // Without a usable directory the paths below would lead nowhere and the later tests would fail
    // for a reason hard to see. A failure here keeps them from running.
    QVERIFY(m_dir.isValid());
    m_certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(m_certificate, m_key));
}

void TestHttpsClient::init()
{
    // Many tests compare requests() and connectionCount() with fixed numbers, which works because
    // the server is new for each row. A test that needs another certificate replaces it and then
    // has to call useOptions() again.
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(m_certificate, m_key));
    useOptions(m_certificate);
}

void TestHttpsClient::cleanup()
{
    // The client goes first, so that its sockets are closed while the server still exists. This
    // runs after a failed test too, which may have left a request under way.
    m_client.reset();
    m_standIn.reset();
}

void TestHttpsClient::useOptions(const QString& caFile, int timeoutMs)
{
    HttpsOptions options;
    options.timeoutMs = timeoutMs;
    options.caFile = caFile;
    if (!caFile.isEmpty()) {
        options.extraRoots = [caFile] { return QSslCertificate::fromPath(caFile, QSsl::Pem); };
    }
    // Assigning destroys the previous client together with the connections it kept.
    // keptConnectionFollowsTheTrust() moves the old one out beforehand to avoid that.
    m_client = std::make_unique<HttpsClient>(options);
}

ShortenerRequest TestHttpsClient::post() const
{
    ShortenerRequest request;
    request.usePost = true;
    request.request.setUrl(QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten").arg(m_standIn->serverPort())));
    request.request.setRawHeader("Authorization", "Bearer secret-token");
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.body = QByteArrayLiteral("{\"long_url\":\"https://example.com/a\"}");
    return request;
}

std::optional<HttpsClient::Result> TestHttpsClient::send(const HttpsRequest& request)
{
    // The callback stores the result here and counts its calls. An empty return value means that
    // the callback ran too early, more than once or not within 15 seconds; the tests check for
    // that before they look into the result.
    std::optional<HttpsClient::Result> outcome;
    int calls = 0;
    m_client->send(request, [&outcome, &calls](const HttpsClient::Result& result) {
        outcome = result;
        ++calls;
    });
    // Never from within send() itself.
    if (calls != 0 || !QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 15000) || calls != 1) {
        // The wait is shorter than the client's usual 30 seconds, so a request that hangs ends
        // here and fails the test, instead of coming back as a timeout result.
        return std::nullopt;
    }
    return outcome;
}

void TestHttpsClient::requestOnTheWire_data()
{
    QTest::addColumn<bool>("usePost");
    QTest::addColumn<QString>("pathAndQuery");
    QTest::newRow("POST with a JSON body") << true << "/v4/shorten";
    // The percent signs must arrive as written. If the client decoded and encoded the query again,
    // %2B could become a plus sign, which many servers read as a space.
    QTest::newRow("GET with a query") << false << "/v3/shorten?access_token=a%2Bb&longUrl=https%3A%2F%2Fexample.com";
}

void TestHttpsClient::requestOnTheWire()
{
    QFETCH(bool, usePost);
    QFETCH(QString, pathAndQuery);

    ShortenerRequest request = post();
    request.usePost = usePost;
    // The path goes in with the last arg() on purpose. It contains %2B and %3A, which a later
    // arg() would take for the place markers %2 and %3 and overwrite.
    request.request.setUrl(
        QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_standIn->serverPort()).arg(pathAndQuery)));
    request.request.setRawHeader("X-Api-Key", "key-value");
    const auto result = send(request);
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::None);
    QCOMPARE(result->status, usePost ? 201 : 200);
    QVERIFY(result->body.contains("bit.ly"));
    // After a success the detail holds the status line of the reply; after a failure it holds what
    // went wrong.
    QCOMPARE(result->detail, usePost ? QStringLiteral("HTTP/1.1 201 Created") : QStringLiteral("HTTP/1.1 200 OK"));

    QCOMPARE(m_standIn->requests().size(), 1);
    const ShortenerStandIn::Request sent = m_standIn->requests().constFirst();
    QCOMPARE(sent.method, usePost ? QByteArray("POST") : QByteArray("GET"));
    const QByteArray target = sent.query.isEmpty() ? sent.path : sent.path + '?' + sent.query;
    QCOMPARE(target, pathAndQuery.toLatin1());
    // The port is part of the header because it is not 443, the default of HTTPS.
    QCOMPARE(sent.headers.value("host"), "127.0.0.1:" + QByteArray::number(m_standIn->serverPort()));
    QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer secret-token"));
    QCOMPARE(sent.headers.value("x-api-key"), QByteArray("key-value"));
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.headers.value("accept"), QByteArray("application/json"));
    QCOMPARE(sent.headers.value("user-agent"), QByteArray("Corvala/" CORVALA_APP_VERSION));
    QCOMPARE(sent.headers.value("connection"), QByteArray("keep-alive"));
    // Nothing asks for a compressed reply.
    QVERIFY(!sent.headers.contains("accept-encoding"));
    if (usePost) {
        QCOMPARE(sent.headers.value("content-length"), QByteArray::number(request.body.size()));
        QCOMPARE(sent.body, request.body);
    } else {
        // The request still holds the JSON body from post(). With GET it must not be announced,
        // since the server would then wait for it.
        QVERIFY(!sent.headers.contains("content-length"));
    }
}

void TestHttpsClient::anyMethod_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("{\"title\":\"a\"}");
    QTest::newRow("PATCH") << QByteArray("PATCH") << QByteArray("{}");
    // The empty body is the point of this row: the length sent has to be "0" rather than left out.
    QTest::newRow("DELETE without a body") << QByteArray("DELETE") << QByteArray();
}

void TestHttpsClient::anyMethod()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);

    m_standIn->enqueue({204, QByteArray()});
    HttpsRequest request;
    request.method = method;
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/rest/v3/short-urls/abc").arg(m_standIn->serverPort()));
    request.setHeader("X-Api-Key", "first");
    // A second value replaces the first: one header of the name goes out.
    request.setHeader("x-api-key", "key-value");
    request.body = body;
    const auto result = send(request);
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::None);
    QCOMPARE(result->status, 204);
    // The reply's headers come back with it.
    QCOMPARE(result->header("content-length"), QByteArray("0"));
    QCOMPARE(result->header("CONNECTION"), QByteArray("close"));

    QCOMPARE(m_standIn->requests().size(), 1);
    const ShortenerStandIn::Request sent = m_standIn->requests().constFirst();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, QByteArray("/rest/v3/short-urls/abc"));
    QCOMPARE(sent.headers.value("x-api-key"), QByteArray("key-value"));
    // Even an empty body has its length, so that the server does not wait for one.
    QCOMPARE(sent.headers.value("content-length"), QByteArray::number(body.size()));
    QCOMPARE(sent.body, body);
}

void TestHttpsClient::invalidMethodsAreNotSent_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("lower case") << QByteArray("post");
    // Written out as it stands, this would be a complete request of its own with a header chosen
    // by the caller, followed by a second one.
    QTest::newRow("a space and a second line") << QByteArray("GET / HTTP/1.1\r\nX-Injected: 1\r\n\r\nGET");
    // Its reply carries a length without a body, which the reader would wait for.
    QTest::newRow("HEAD") << QByteArray("HEAD");
}

void TestHttpsClient::invalidMethodsAreNotSent()
{
    QFETCH(QByteArray, method);

    HttpsRequest request = post().toHttpsRequest();
    request.method = method;
    std::optional<HttpsClient::Result> outcome;
    // send() returns false for a request it refuses, yet the callback still gets an outcome later.
    // Callers can therefore handle refusals and failures in one place.
    QVERIFY(!m_client->send(request, [&outcome](const HttpsClient::Result& result) { outcome = result; }));
    QTRY_VERIFY(outcome);
    QCOMPARE(outcome->failure, HttpsClient::Failure::InvalidRequest);
    QVERIFY(!ShortenerService::transportErrorText(*outcome).isEmpty());
    // The check comes before connecting: not even a TLS handshake reaches the server.
    QCOMPARE(m_standIn->connectionCount(), 0);
}

void TestHttpsClient::unsafeRequestsAreNotSent_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    // A CR or LF would end the header line early and turn the rest of the value into a header of
    // its own. Each of the two characters is also tried alone, since some servers accept either as
    // a line end.
    QTest::newRow("CR LF in a value") << QByteArray("Authorization") << QByteArray("Bearer x\r\nX-Injected: 1");
    QTest::newRow("LF in a value") << QByteArray("X-Api-Key") << QByteArray("key\nX-Injected: 1");
    QTest::newRow("CR in a value") << QByteArray("X-Api-Key") << QByteArray("key\rX-Injected: 1");
    QTest::newRow("line break in a name") << QByteArray("X-Api-Key\r\nX-Injected") << QByteArray("1");
    QTest::newRow("space in a name") << QByteArray("X Api Key") << QByteArray("1");
}

void TestHttpsClient::unsafeRequestsAreNotSent()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);

    ShortenerRequest request = post();
    request.request.setRawHeader(name, value);
    std::optional<HttpsClient::Result> outcome;
    QVERIFY(
        !m_client->send(request.toHttpsRequest(), [&outcome](const HttpsClient::Result& result) { outcome = result; }));
    // A refused request is known to be bad at once, but the callback must wait for the event loop.
    // A caller may otherwise be called back before it has stored what send() returned.
    QVERIFY(!outcome);
    QTRY_VERIFY(outcome);
    QCOMPARE(outcome->status, 0);
    QCOMPARE(outcome->failure, HttpsClient::Failure::InvalidRequest);
    QVERIFY(!ShortenerService::transportErrorText(*outcome).isEmpty());
    QVERIFY(!ShortenerService::transportErrorText(*outcome).contains(QLatin1String("secret-token")));
    // The value may be a secret, so the log detail must not repeat it. In the last two rows the
    // value is just "1", so there the detail may not contain that digit at all, not even as part
    // of an address.
    QVERIFY(!outcome->detail.contains(QLatin1String(value)));
    QCOMPARE(m_standIn->connectionCount(), 0);
}

void TestHttpsClient::plainHttpOnlyToThisComputer_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("a host elsewhere") << "shortener.example" << false;
    QTest::newRow("an address elsewhere") << "192.0.2.1" << false;
}

void TestHttpsClient::plainHttpOnlyToThisComputer()
{
    QFETCH(QString, host);
    QFETCH(bool, allowed);

    // A second server without TLS; the one from init() stands idle in this test. For the refused
    // rows it only lends its port to the URL.
    ShortenerStandIn plain;
    QVERIFY(plain.listenPlain());
    ShortenerRequest request = post();
    request.request.setUrl(
        QUrl(QStringLiteral("http://%1:%2/v4/shorten?key=secret").arg(host).arg(plain.serverPort())));
    const auto result = send(request);
    QVERIFY(result);
    if (allowed) {
        QCOMPARE(result->status, 201);
        QCOMPARE(plain.requests().size(), 1);
    } else {
        QCOMPARE(result->status, 0);
        QCOMPARE(result->failure, HttpsClient::Failure::NotHttps);
        // The full text is compared, so it also proves that path and query stay out of it; the
        // query carries a key. Host and port are all the user gets to see.
        QCOMPARE(ShortenerService::transportErrorText(*result),
                 QStringLiteral("The shortening service at %1:%2 was not contacted: its address does not use HTTPS.")
                     .arg(host)
                     .arg(plain.serverPort()));
    }
}

void TestHttpsClient::replyFraming_data()
{
    QTest::addColumn<ShortenerStandIn::Mode>("mode");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<bool>("serverKeepsAlive");
    QTest::addColumn<int>("connections"); // for this reply and the next

    using Mode = ShortenerStandIn::Mode;
    // The last column counts connections for two requests in a row: 1 means that the second one
    // went over the first connection, 2 that it needed a new one.
    QTest::newRow("Content-Length") << Mode::Answer << 300 << true << 1;
    QTest::newRow("empty body") << Mode::Answer << 0 << true << 1;
    QTest::newRow("chunks") << Mode::Chunked << 2500 << true << 1;
    QTest::newRow("one byte at a time") << Mode::Trickle << 20 << true << 1;
    QTest::newRow("Connection: close") << Mode::Answer << 300 << false << 2;
    // The server is willing to keep the connection, but a body without a length ends with the
    // close, so there is nothing left to reuse.
    QTest::newRow("body ended by the close") << Mode::UntilClose << 2500 << true << 2;
}

void TestHttpsClient::replyFraming()
{
    QFETCH(ShortenerStandIn::Mode, mode);
    QFETCH(int, bodySize);
    QFETCH(bool, serverKeepsAlive);
    QFETCH(int, connections);

    // The letters run through the alphabet and start over, with 'b' at position 27 for instance. A
    // piece lost, doubled or swapped between two reads changes the text, which a body of equal
    // letters would hide.
    QByteArray body;
    for (int i = 0; i < bodySize; ++i) {
        body.append(static_cast<char>('a' + i % 26));
    }
    m_standIn->setKeepAlive(serverKeepsAlive);
    m_standIn->enqueue({429, body, 1, mode});
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::None);
    QCOMPARE(result->status, 429);
    QCOMPARE(result->body, body);

    // The connection serves the next request exactly when the reply's framing and header allow.
    const auto next = send(post());
    QVERIFY(next);
    QCOMPARE(next->status, 201);
    QCOMPARE(m_standIn->connectionCount(), connections);
}

void TestHttpsClient::replySizeBound_data()
{
    QTest::addColumn<ShortenerStandIn::Mode>("mode");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<int>("requestLimit"); // 0: the default
    QTest::addColumn<bool>("tooLarge");

    using Mode = ShortenerStandIn::Mode;
    // The rows take the bound from the client itself, so they test its two sides, limit and limit
    // + 1, whatever its value is.
    const int limit = HttpsClient::MaxReplySize;
    QTest::newRow("Content-Length at the limit") << Mode::Answer << limit << 0 << false;
    QTest::newRow("Content-Length beyond the limit") << Mode::Answer << limit + 1 << 0 << true;
    QTest::newRow("chunks at the limit") << Mode::Chunked << limit << 0 << false;
    QTest::newRow("chunks beyond the limit") << Mode::Chunked << limit + 1 << 0 << true;
    QTest::newRow("body ended by the close beyond the limit") << Mode::UntilClose << limit + 1 << 0 << true;
    // Too large by default, while the next row reads the same reply in full because the request
    // raises its own limit. The last row shows that a request can lower it as well.
    QTest::newRow("a megabyte") << Mode::Chunked << 1024 * 1024 << 0 << true;
    QTest::newRow("a megabyte the request allows") << Mode::Chunked << 1024 * 1024 << 1024 * 1024 << false;
    QTest::newRow("beyond the request's own limit") << Mode::Answer << 1001 << 1000 << true;
}

void TestHttpsClient::replySizeBound()
{
    QFETCH(ShortenerStandIn::Mode, mode);
    QFETCH(int, bodySize);
    QFETCH(int, requestLimit);
    QFETCH(bool, tooLarge);

    // Without this the server would close after the first reply, and the second connection counted
    // at the end would say nothing about the client.
    m_standIn->setKeepAlive(true);
    m_standIn->enqueue({200, QByteArray(bodySize, 'x'), 0, mode});
    HttpsRequest request = post().toHttpsRequest();
    if (requestLimit > 0) {
        request.maxReplySize = requestLimit;
    }
    const auto result = send(request);
    QVERIFY(result);
    if (!tooLarge) {
        QCOMPARE(result->status, 200);
        QCOMPARE(result->body.size(), bodySize);
        return;
    }
    // The head said 200, but a refused reply gives neither its status nor the part of the body
    // read so far, so that nobody takes a cut body for the answer.
    QCOMPARE(result->status, 0);
    QVERIFY(result->body.isEmpty());
    QCOMPARE(result->failure, HttpsClient::Failure::ReplyTooLarge);
    QCOMPARE(ShortenerService::transportErrorText(*result),
             QStringLiteral("The shortening service sent a reply that is too large."));

    // The connection of the oversized reply is closed, not kept for the next request.
    const auto next = send(post());
    QVERIFY(next);
    QCOMPARE(next->status, 201);
    QCOMPARE(m_standIn->connectionCount(), 2);
}

void TestHttpsClient::failures_data()
{
    QTest::addColumn<ShortenerStandIn::Mode>("mode");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<ShortenerStandIn::CertificateKind>("certificate");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("host"); // empty: the stand-in's
    QTest::addColumn<bool>("listening");
    QTest::addColumn<HttpsClient::Failure>("failure");
    QTest::addColumn<QString>("text"); // "%1" stands for the server

    using Mode = ShortenerStandIn::Mode;
    using Kind = ShortenerStandIn::CertificateKind;
    using Failure = HttpsClient::Failure;
    // In each certificate row one thing is wrong and the rest is right. The client trusts the
    // expired and the misnamed certificate as roots, so those rows cannot pass through the
    // untrusted case.
    QTest::newRow("untrusted certificate")
        << Mode::Answer << 30000 << Kind::Valid << false << QString() << true << Failure::UntrustedCertificate
        << "The shortening service at %1 presented a certificate that is not trusted.";
    QTest::newRow("expired certificate") << Mode::Answer << 30000 << Kind::Expired << true << QString() << true
                                         << Failure::CertificateExpired
                                         << "The shortening service at %1 presented an expired certificate.";
    QTest::newRow("certificate for another name")
        << Mode::Answer << 30000 << Kind::OtherName << true << QString() << true << Failure::CertificateNameMismatch
        << "The shortening service at %1 presented a certificate for another name.";
    QTest::newRow("connection refused") << Mode::Answer << 30000 << Kind::Valid << true << QString() << false
                                        << Failure::ConnectionRefused
                                        << "The shortening service at %1 refused the connection.";
    QTest::newRow("host not found") << Mode::Answer << 30000 << Kind::Valid << true << unresolvableHost() << true
                                    << Failure::HostNotFound
                                    << "The server %1 of the shortening service was not found.";
    QTest::newRow("no answer") << Mode::NoAnswer << 300 << Kind::Valid << true << QString() << true << Failure::TimedOut
                               << "The shortening service did not answer in time.";
    // Bytes keep coming here, so a timeout counted from the last byte would not strike. The
    // deadline has to cover the whole request.
    QTest::newRow("reply trickled past the deadline")
        << Mode::Trickle << 500 << Kind::Valid << true << QString() << true << Failure::TimedOut
        << "The shortening service did not answer in time.";
    QTest::newRow("closed without a reply")
        << Mode::Drop << 30000 << Kind::Valid << true << QString() << true << Failure::ClosedWithoutReply
        << "The shortening service at %1 closed the connection without a complete reply.";
    // The bytes that did arrive are not handed over: an incomplete reply counts the same as none.
    QTest::newRow("closed in the middle of the reply")
        << Mode::Truncate << 30000 << Kind::Valid << true << QString() << true << Failure::ClosedWithoutReply
        << "The shortening service at %1 closed the connection without a complete reply.";
}

void TestHttpsClient::failures()
{
    QFETCH(ShortenerStandIn::Mode, mode);
    QFETCH(int, timeoutMs);
    QFETCH(ShortenerStandIn::CertificateKind, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, host);
    QFETCH(bool, listening);
    QFETCH(HttpsClient::Failure, failure);
    QFETCH(QString, text);

    QString certificatePath = m_certificate;
    if (certificate != ShortenerStandIn::CertificateKind::Valid) {
        // The path is named by the number of the kind, which keeps the pairs apart in the shared
        // directory. The key lies beside its certificate.
        certificatePath = m_dir.filePath(QStringLiteral("kind-%1.pem").arg(static_cast<int>(certificate)));
        const QString keyPath = certificatePath + QStringLiteral(".key");
        // The directory outlives the row, so a pair made for one row can serve later ones. The key
        // file tells whether the pair exists.
        QVERIFY(QFile::exists(keyPath) || ShortenerStandIn::createCertificate(certificatePath, keyPath, certificate));
        // Replaces the server from init(), which had been started with the valid certificate. The
        // new one listens on its own port, so everything that needs the port is read further down.
        m_standIn = std::make_unique<ShortenerStandIn>();
        QVERIFY(m_standIn->listen(certificatePath, keyPath));
    }
    useOptions(trusted ? certificatePath : QString(), timeoutMs);
    // The port is read while the server still listens. Closing it afterwards leaves a URL that
    // points to a port where nobody answers, which gives the refused connection.
    const quint16 port = m_standIn->serverPort();
    if (!listening) {
        m_standIn->close();
    }
    m_standIn->setFallback({200, QByteArray(200, ' '), 40, mode});

    ShortenerRequest request = post();
    const QString server = QStringLiteral("%1:%2").arg(host.isEmpty() ? QStringLiteral("127.0.0.1") : host).arg(port);
    // The token in the query must not show up in the message. The comparison of the full text
    // below covers that, as it leaves room for the server's name alone.
    request.request.setUrl(QUrl(QStringLiteral("https://%1/v4/shorten?token=secret-in-query").arg(server)));
    const auto result = send(request);
    QVERIFY(result);
    QCOMPARE(result->status, 0);
    QCOMPARE(result->failure, failure);
    // The client names the server; the service's words say what failed.
    QCOMPARE(result->server, server);
    // Some texts do not name the server, and arg() on a text without a place marker would print a
    // warning.
    QCOMPARE(ShortenerService::transportErrorText(*result),
             text.contains(QLatin1String("%1")) ? text.arg(server) : text);
    QVERIFY(!result->detail.isEmpty());
    // A failure must not be answered with a silent second try. Where the handshake fails or no
    // connection comes about the count is 0, otherwise it is 1.
    QVERIFY(m_standIn->requests().size() <= 1);
}

void TestHttpsClient::requestIsSentOnceWhenTheConnectionDrops_data()
{
    QTest::addColumn<bool>("keptConnection");
    QTest::newRow("new connection") << false;
    QTest::newRow("kept connection") << true;
}

// Once a request has been written, the client cannot know whether the server acted on it before
// the connection broke. Sending a POST again might create a second link, so the failure is
// reported instead.
void TestHttpsClient::requestIsSentOnceWhenTheConnectionDrops()
{
    QFETCH(bool, keptConnection);

    m_standIn->setKeepAlive(true);
    if (keptConnection) {
        const auto first = send(post());
        QVERIFY(first);
        QCOMPARE(first->status, 201);
    }
    // With a kept connection one request has already been counted, so the expected total is 2
    // there and 1 in the other row.
    const int before = m_standIn->requests().size();
    // Any copy of the request that reaches the stand-in is dropped as well.
    m_standIn->setFallback({0, QByteArray(), 0, ShortenerStandIn::Mode::Drop});
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->failure, HttpsClient::Failure::ClosedWithoutReply);
    QCOMPARE(m_standIn->requests().size(), before + 1);
    // Holds in both rows: the failing request used the kept connection where there was one, and no
    // further connection was opened after the drop.
    QCOMPARE(m_standIn->connectionCount(), 1);
}

void TestHttpsClient::keptConnection_data()
{
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("connections");
    QTest::newRow("server keeps the connection") << true << 1;
    QTest::newRow("server closes the connection") << false << 3;
}

void TestHttpsClient::keptConnection()
{
    QFETCH(bool, keepAlive);
    QFETCH(int, connections);

    m_standIn->setKeepAlive(keepAlive);
    // The requests run one after the other, since send() waits for the outcome. The connection is
    // therefore idle again before the next one needs it.
    for (int i = 0; i < 3; ++i) {
        const auto result = send(post());
        QVERIFY(result);
        QCOMPARE(result->status, 201);
    }
    QCOMPARE(m_standIn->requests().size(), 3);
    QCOMPARE(m_standIn->connectionCount(), connections);
}

void TestHttpsClient::closedIdleConnectionIsReplaced_data()
{
    QTest::addColumn<bool>("graceful");
    QTest::addColumn<bool>("afterSend");
    QTest::newRow("dropped before the request") << false << false;
    // TLS close_notify, then the TCP close.
    QTest::newRow("closed before the request") << true << false;
    // The client has picked the connection, but not yet written the request on it.
    QTest::newRow("dropped as the request is picking it") << false << true;
    QTest::newRow("closed as the request is picking it") << true << true;
}

// The counterpart of requestIsSentOnceWhenTheConnectionDrops(): here the connection ends before
// anything of the request is written, so moving to a new one cannot send it twice. The caller must
// not notice the change.
void TestHttpsClient::closedIdleConnectionIsReplaced()
{
    QFETCH(bool, graceful);
    QFETCH(bool, afterSend);

    m_standIn->setKeepAlive(true);
    const auto first = send(post());
    QVERIFY(first);
    QCOMPARE(first->status, 201);

    // The server ends the idle connection; the client has had no turn of the event loop since.
    const auto close = [this, graceful] {
        if (!graceful) {
            m_standIn->closeConnections();
            return;
        }
        for (QSslSocket* socket : m_standIn->findChildren<QSslSocket*>()) {
            socket->disconnectFromHost();
            // Pushes the closing bytes out at once. Otherwise they would wait for the event loop,
            // and the client's turn might come first.
            socket->flush();
        }
    };
    std::optional<HttpsClient::Result> second;
    if (afterSend) {
        // send() returns before the event loop has run, so the request is accepted but not yet
        // written when close() cuts the connection underneath it.
        QVERIFY(
            m_client->send(post().toHttpsRequest(), [&second](const HttpsClient::Result& result) { second = result; }));
        close();
        QTRY_VERIFY(second);
    } else {
        close();
        second = send(post());
        QVERIFY(second);
    }
    QCOMPARE(second->failure, HttpsClient::Failure::None);
    QCOMPARE(second->status, 201);
    // The first connection ended and one replacement was opened. The request count below shows
    // that the second request arrived exactly once.
    QCOMPARE(m_standIn->connectionCount(), 2);
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestHttpsClient::idleLimitFollowsTheServer_data()
{
    QTest::addColumn<QByteArray>("keepAlive");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("nothing said") << QByteArray() << 30000;
    // The client stops using the connection a second before the server would close it: 5 seconds
    // become 4000 ms. This leaves time for a request to arrive before the close.
    QTest::newRow("timeout and max") << QByteArray("timeout=5, max=100") << 4000;
    QTest::newRow("max first, spaces") << QByteArray("max=100 ,  Timeout = 120") << 119000;
    // Taking off a whole second would leave nothing, so half a second is expected instead. An
    // announced 0, in the next row, does mean that the connection is not to be used again.
    QTest::newRow("one second") << QByteArray("timeout=1") << 500;
    QTest::newRow("none at all") << QByteArray("timeout=0") << 0;
    QTest::newRow("only max") << QByteArray("max=5") << 30000;
    // A value that cannot be read as a time counts as nothing said and falls back to the client's
    // own limit. The same is expected for a negative one.
    QTest::newRow("not a number") << QByteArray("timeout=soon") << 30000;
    QTest::newRow("negative") << QByteArray("timeout=-3") << 30000;
    // The announced time is cut to one day, 86,400 seconds, before the second is taken off, which
    // leaves 86,399,000 ms. The cut also keeps the product in milliseconds within an int.
    QTest::newRow("beyond a day") << QByteArray("timeout=99999999999999") << 86399000;
}

void TestHttpsClient::idleLimitFollowsTheServer()
{
    QFETCH(QByteArray, keepAlive);
    QFETCH(int, limitMs);
    // Calls the calculation directly, so times of minutes or a day can be checked without waiting.
    // The next test covers its effect on a real connection.
    QCOMPARE(HttpsExchange::idleLimitMs(keepAlive, HttpsClient::IdleLimitMs), limitMs);
}

// The server says how long it keeps an idle connection: the client takes a new one once that time
// is over, even where the server has not closed it yet, and keeps using it before.
void TestHttpsClient::announcedIdleTimeIsHonoured_data()
{
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<bool>("idleOver");
    QTest::addColumn<int>("connections");
    QTest::newRow("within the announced time") << 60 << false << 1;
    QTest::newRow("after the announced time") << 1 << true << 2;
}

void TestHttpsClient::announcedIdleTimeIsHonoured()
{
    QFETCH(int, timeoutSeconds);
    QFETCH(bool, idleOver);
    QFETCH(int, connections);

    m_standIn->setKeepAlive(true);
    // The time is announced to the client with the reply. With 1 second the client's limit is 500
    // ms, so it has passed when the wait below ends; with 60 it is 59 seconds and the second
    // request goes out well within it.
    m_standIn->setKeepAliveTimeout(timeoutSeconds, false);
    // Set up before the first request, so that the signal cannot come before anyone listens for
    // it.
    QSignalSpy idle(m_standIn.get(), &ShortenerStandIn::idleTimeReached);
    const auto first = send(post());
    QVERIFY(first);
    QCOMPARE(first->status, 201);
    if (idleOver) {
        // Waits for the server's signal instead of sleeping for a fixed time. The extra 5 seconds
        // are slack for a slow machine and are not used up when the signal comes on time.
        QVERIFY(idle.wait(timeoutSeconds * 1000 + 5000));
    }
    const auto second = send(post());
    QVERIFY(second);
    QCOMPARE(second->failure, HttpsClient::Failure::None);
    QCOMPARE(second->status, 201);
    QCOMPARE(m_standIn->connectionCount(), connections);
}

// A new connection to a server seen before resumes the TLS session of the last one. OpenSSL's own
// test server tells on its status page whether it resumed the session ("Reused") or not ("New").
void TestHttpsClient::newConnectionResumesTheSession()
{
    // A separate process is needed because the test has to learn from the server's side whether
    // the session was resumed. It uses the certificate the client from init() already trusts.
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The server then
    // prints the address it got, which is where the port below comes from.
    server.start(QStringLiteral("openssl"),
                 {QStringLiteral("s_server"),
                  QStringLiteral("-accept"),
                  QStringLiteral("127.0.0.1:0"),
                  QStringLiteral("-cert"),
                  m_certificate,
                  QStringLiteral("-key"),
                  m_key,
                  QStringLiteral("-www")});
    QVERIFY(server.waitForStarted());
    const QRegularExpression accept(QStringLiteral(R"(ACCEPT 127\.0\.0\.1:(\d+))"));
    // Collects the output over several reads, as the line with the port may arrive in pieces or
    // after other lines.
    QByteArray said;
    QRegularExpressionMatch match;
    // The macro evaluates its expression again and again until it holds. The comma operator makes
    // each round read the new output first and then search all of it.
    QTRY_VERIFY_WITH_TIMEOUT((said += server.readAll(), match = accept.match(QString::fromLatin1(said))).hasMatch(),
                             15000);

    ShortenerRequest request;
    request.request.setUrl(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(match.captured(1))));
    QStringList sessions;
    for (int i = 0; i < 2; ++i) {
        const auto result = send(request);
        QVERIFY(result);
        QCOMPARE(result->failure, HttpsClient::Failure::None);
        QCOMPARE(result->status, 200);
        // The status page has a line such as "New, TLSv1.3, Cipher is ...". The word before the
        // comma is what the loop collects.
        const QRegularExpressionMatch session
            = QRegularExpression(QStringLiteral("(New|Reused), TLSv")).match(QString::fromLatin1(result->body));
        // On a failure the start of the page is printed, which shows whether the server answered
        // with something else altogether.
        QVERIFY2(session.hasMatch(), result->body.left(300).constData());
        sessions << session.captured(1);
    }
    // The first connection has no session to resume and must be "New". The second must be
    // "Reused", which requires the client to have kept the session after the first connection was
    // over.
    QCOMPARE(sessions, (QStringList{"New", "Reused"}));
    // The server does not end by itself. Waiting for it afterwards keeps the QProcess from being
    // destroyed while its process still runs.
    server.kill();
    server.waitForFinished();
}

void TestHttpsClient::busyConnectionCarriesNoSecondRequest()
{
    m_standIn->setKeepAlive(true);
    m_standIn->enqueue({201, R"({"link":"https://bit.ly/1"})", 300, ShortenerStandIn::Mode::Answer});
    m_standIn->enqueue({201, R"({"link":"https://bit.ly/2"})", 300, ShortenerStandIn::Mode::Answer});
    QVector<HttpsClient::Result> results;
    const auto collect = [&results](const HttpsClient::Result& result) { results.append(result); };
    // Both requests are handed over before the event loop runs, so the second finds the first
    // still in progress. They need not finish in order, which is why the results are not matched
    // to their links.
    QVERIFY(m_client->send(post().toHttpsRequest(), collect));
    QVERIFY(m_client->send(post().toHttpsRequest(), collect));
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(results.at(0).status, 201);
    QCOMPARE(results.at(1).status, 201);
    QCOMPARE(m_standIn->connectionCount(), 2);

    // One of the two is kept for the next request.
    const auto third = send(post());
    QVERIFY(third);
    QCOMPARE(third->status, 201);
    // Still 2: the third request took over a connection that had become idle instead of opening
    // another.
    QCOMPARE(m_standIn->connectionCount(), 2);
}

void TestHttpsClient::keptConnectionFollowsTheTrust()
{
    m_standIn->setKeepAlive(true);
    const auto trusted = send(post());
    QVERIFY(trusted);
    QCOMPARE(trusted->status, 201);

    // A client with other roots never gets the connection another one kept.
    std::unique_ptr<HttpsClient> trusting = std::move(m_client);
    // m_client is empty after the move above, so this does not destroy the first client. Its
    // connection stays open and idle while the new client tries its luck with the same server.
    useOptions(QString());
    const auto untrusted = send(post());
    QVERIFY(untrusted);
    QCOMPARE(untrusted->failure, HttpsClient::Failure::UntrustedCertificate);
    // Still the one request of the first client. The certificate is judged before anything is
    // written, so the token was not sent to a server that failed the check.
    QCOMPARE(m_standIn->requests().size(), 1);

    // Puts the first client back and destroys the one without the root. The refusal met by the
    // other client must not have spoiled anything for this one.
    m_client = std::move(trusting);
    const auto again = send(post());
    QVERIFY(again);
    QCOMPARE(again->status, 201);
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestHttpsClient::requestCertificatesAreHonoured_data()
{
    QTest::addColumn<bool>("caInRequest");
    QTest::addColumn<bool>("verifyNoneInRequest");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("request's own certificates") << true << false << true;
    QTest::newRow("system certificates only") << false << false << false;
    QTest::newRow("the request cannot switch the check off") << false << true << false;
}

void TestHttpsClient::requestCertificatesAreHonoured()
{
    QFETCH(bool, caInRequest);
    QFETCH(bool, verifyNoneInRequest);
    QFETCH(bool, trusted);

    // Takes away the root that init() gave the client. Whatever trust is left has to come from the
    // request itself.
    useOptions(QString());
    ShortenerRequest request = post();
    QSslConfiguration ssl = request.request.sslConfiguration();
    if (caInRequest) {
        ssl.setCaCertificates(QSslCertificate::fromPath(m_certificate));
    }
    if (verifyNoneInRequest) {
        // Qt's own network classes would accept any certificate with this mode. Here it must have
        // no effect: the row expects the same refusal as the one without it.
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    request.request.setSslConfiguration(ssl);
    const auto result = send(request);
    QVERIFY(result);
    QCOMPARE(result->status, trusted ? 201 : 0);
    QCOMPARE(result->failure, trusted ? HttpsClient::Failure::None : HttpsClient::Failure::UntrustedCertificate);
    QCOMPARE(m_standIn->requests().size(), trusted ? 1 : 0);
}

void TestHttpsClient::requestLeavesWithoutDelay()
{
    // The request has to stay open for the test: with no answer coming, the socket is still there
    // to be looked at when the signal arrives.
    m_standIn->enqueue({0, QByteArray(), 0, ShortenerStandIn::Mode::NoAnswer});
    QSignalSpy received(m_standIn.get(), &ShortenerStandIn::requestReceived);
    // The outcome does not matter, and the callback refers to nothing in this function. It can
    // therefore do no harm if it runs when cleanup() destroys the client.
    QVERIFY(m_client->send(post().toHttpsRequest(), [](const HttpsClient::Result&) {}));
    QVERIFY(received.wait());
    // The client's sockets are found as its children, as there is no accessor for them. The count
    // of 1 makes sure that the option is read from the connection in use.
    const QList<QSslSocket*> sockets = m_client->findChildren<QSslSocket*>();
    QCOMPARE(sockets.size(), 1);
    // TCP_NODELAY: the body is not held back for the ACK of the head (Nagle with delayed ACK).
    QCOMPARE(sockets.constFirst()->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
}

void TestHttpsClient::hostileReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<HttpsClient::Failure>("failure");
    QTest::addColumn<QString>("text"); // "%1" stands for the server
    QTest::addColumn<int>("connections"); // for this reply and the next

    using Failure = HttpsClient::Failure;
    const QByteArray ok("HTTP/1.1 200 OK\r\n");
    const QString malformed = QStringLiteral("The shortening service at %1 sent a malformed reply.");
    const QString compressed
        = QStringLiteral("The shortening service at %1 sent a compressed reply that was not asked for.");
    QTest::newRow("well framed") << ok + "Content-Length: 5\r\n\r\nhello" << Failure::None << QString() << 1;
    // The chunks can be read without doubt, so the reply is accepted. Another reader might go by
    // the length instead and see the end elsewhere, so the connection is not used again: 2 instead
    // of the 1 above.
    QTest::newRow("Content-Length beside chunks")
        << ok + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
        << Failure::None << QString() << 2;
    QTest::newRow("two lengths") << ok + "Content-Length: 5\r\nContent-Length: 4\r\n\r\nhello"
                                 << Failure::MalformedReply << malformed << 2;
    QTest::newRow("negative length") << ok + "Content-Length: -5\r\n\r\nhello" << Failure::MalformedReply << malformed
                                     << 2;
    // This number is 2^64 + 5. In 64 bits it would wrap round to 5, just the length of "hello",
    // and the reply would look well formed.
    QTest::newRow("overflowing length") << ok + "Content-Length: 18446744073709551621\r\n\r\nhello"
                                        << Failure::MalformedReply << malformed << 2;
    QTest::newRow("chunk size with 0x") << ok + "Transfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n0\r\n\r\n"
                                        << Failure::MalformedReply << malformed << 2;
    QTest::newRow("xchunked") << ok + "Transfer-Encoding: xchunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                              << Failure::MalformedReply << malformed << 2;
    QTest::newRow("gzip, chunked") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
                                   << Failure::CompressedReply << compressed << 2;
    QTest::newRow("Content-Encoding") << ok + "Content-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello"
                                      << Failure::CompressedReply << compressed << 2;
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << Failure::NotHttp
                              << QStringLiteral("The shortening service at %1 sent a reply that is not HTTP.") << 2;
    // Four megabytes of interim replies with no final one after them. The client must refuse at
    // its bound instead of working through the rest or waiting for the deadline.
    QByteArray flood;
    while (flood.size() < 4 * 1024 * 1024) {
        flood += "HTTP/1.1 100 Continue\r\n\r\n";
    }
    QTest::newRow("flood of interim replies") << flood << Failure::MalformedReply << malformed << 2;
}

void TestHttpsClient::hostileReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(HttpsClient::Failure, failure);
    QFETCH(QString, text);
    QFETCH(int, connections);

    m_standIn->setKeepAlive(true);
    // Raw sends the bytes as they are, with the row supplying its own status line and framing.
    m_standIn->enqueue({0, reply, 0, ShortenerStandIn::Mode::Raw});
    const auto result = send(post());
    QVERIFY(result);
    QCOMPARE(result->failure, failure);
    const QString server = QStringLiteral("127.0.0.1:%1").arg(m_standIn->serverPort());
    // In the rows without a failure the expected text is empty: a successful result must not
    // produce an error message.
    QCOMPARE(ShortenerService::transportErrorText(*result), text.arg(server));
    QCOMPARE(result->status, failure == HttpsClient::Failure::None ? 200 : 0);
    QCOMPARE(result->body, failure == HttpsClient::Failure::None ? QByteArray("hello") : QByteArray());

    // A connection is kept only after a reply whose end nobody can read otherwise.
    const auto next = send(post());
    QVERIFY(next);
    QCOMPARE(next->status, 201);
    QCOMPARE(m_standIn->connectionCount(), connections);
    // One request for each call of send(): a refused reply is reported, not answered by sending
    // the request again.
    QCOMPARE(m_standIn->requests().size(), 2);
}

void TestHttpsClient::plainHttpOnTheHttpsPort()
{
    // A web server without TLS answers the client's hello as any bytes it cannot read.
    QTcpServer plain;
    // Without a port number the system picks a free one, which serverPort() reports below.
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        QTcpSocket* socket = plain.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // The bytes read are the client's TLS greeting. They are thrown away, since this
            // server answers the same whatever it receives.
            socket->readAll();
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n"
                          "Connection: close\r\n\r\nBad Request");
            // Qt first writes out what is still waiting and then closes, so the answer is not cut
            // off.
            socket->disconnectFromHost();
        });
    });
    ShortenerRequest request = post();
    const QString server = QStringLiteral("127.0.0.1:%1").arg(plain.serverPort());
    request.request.setUrl(QUrl(QStringLiteral("https://%1/v4/shorten").arg(server)));
    const auto result = send(request);
    QVERIFY(result);
    QCOMPARE(result->status, 0);
    // The failure has a name of its own, so that a wrong port or scheme in the settings can be
    // told from a certificate problem or a broken reply.
    QCOMPARE(result->failure, HttpsClient::Failure::NoHttpsOnPort);
    QCOMPARE(ShortenerService::transportErrorText(*result),
             QStringLiteral("The shortening service at %1 does not speak HTTPS on this port.").arg(server));
    // The log keeps OpenSSL's own words.
    QVERIFY2(result->detail.contains(QLatin1String("wrong version number")), qPrintable(result->detail));
}

void TestHttpsClient::connectionIsReadInBoundedSteps()
{
    // However fast a server sends, one read takes no more than this off the connection: the event
    // loop, and with it the deadline, keep their turn.
    m_standIn->enqueue({0, QByteArray(), 0, ShortenerStandIn::Mode::NoAnswer});
    QSignalSpy received(m_standIn.get(), &ShortenerStandIn::requestReceived);
    QVERIFY(m_client->send(post().toHttpsRequest(), [](const HttpsClient::Result&) {}));
    QVERIFY(received.wait());
    const QList<QSslSocket*> sockets = m_client->findChildren<QSslSocket*>();
    QCOMPARE(sockets.size(), 1);
    // In Qt a read buffer size of 0 means no limit, so checking the upper bound alone would pass
    // for a socket that was left at its default.
    QVERIFY(sockets.constFirst()->readBufferSize() > 0);
    QVERIFY(sockets.constFirst()->readBufferSize() <= HttpsClient::MaxReplySize);
}

// Sockets and timers need an event loop, so an application object is created, but one without a
// display, which lets the tests run on a machine that has none.
QTEST_GUILESS_MAIN(TestHttpsClient)
#include "tst_httpsclient.moc"
