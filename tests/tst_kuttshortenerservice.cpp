// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KuttShortenerService.h"
#include "ServiceTestSupport.h"

#include <QtTest>

using namespace ServiceTest;

namespace {
// Checks how the Kutt client turns a long link into a JSON POST with an API key, and a reply into
// a short link or an error sentence. The tests call createRequest() and handleReply() directly, so
// statuses and bodies are plain test data and no server takes part. Rows from the _data slots
// drive the slots of the same name, while the missing-key test runs once. The key and server
// constants are shared: the key returns in the expected header and in an echoing reply, the
// server's host in the 404 message.
const QString Key = QStringLiteral("kq3v8Tz1Xw5Yp0Rm2Ns4Lb6Hc7Gd9Fe");
// Has no trailing slash; request() expects the API path right after the host. The replies use
// links on k.test, so a short link may have another host than the server.
const QString Server = QStringLiteral("https://k.example");
} // namespace

class TestKuttShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void serverAddress_data();
    void serverAddress();
    void missingKeyBuildsNothing();
    void replies_data();
    void replies();
};

void TestKuttShortenerService::request_data()
{
    // The is.gd test shares these rows, so encoded must suit a query value there and a JSON string
    // here.
    addLongUrlRows();
}

void TestKuttShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, encoded);

    KuttShortenerService service(Key, Server);
    const ShortenerRequest request = service.createRequest(QUrl(longUrl));
    QVERIFY(request.usePost);
    QCOMPARE(request.request.url().toEncoded(), QByteArray("https://k.example/api/v2/links"));
    // The comparison covers order and count: X-API-KEY comes before Content-Type, and one more
    // header would fail the test.
    QCOMPARE(request.request.rawHeaderList(), QList<QByteArray>({"X-API-KEY", "Content-Type"}));
    QCOMPARE(request.request.rawHeader("X-API-KEY"), Key.toLatin1());
    QCOMPARE(request.request.rawHeader("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.body, "{\"reuse\":true,\"target\":\"" + encoded + "\"}");
}

void TestKuttShortenerService::serverAddress_data()
{
    QTest::addColumn<QString>("server");
    // Qt Test stores a bare literal as a QString, so rows must spell out QByteArray(...) to match
    // this column's type.
    QTest::addColumn<QByteArray>("url"); // empty: no request
    QTest::addColumn<QString>("error");

    // The API path is appended to the given path and does not replace it.
    QTest::newRow("path prefix") << "https://example.org/kutt" << QByteArray("https://example.org/kutt/api/v2/links")
                                 << QString();
    // Plain http is accepted for the loopback address, whereas the is.gd test expects it to be
    // refused for v.gd.
    QTest::newRow("http on ::1") << "http://[::1]:3000" << QByteArray("http://[::1]:3000/api/v2/links") << QString();
    // There is no default server to fall back on, unlike is.gd, where an empty server works.
    QTest::newRow("none") << "" << QByteArray() << MissingServer;
    QTest::newRow("user and password in the address")
        << "https://me:pw@k.example" << QByteArray()
        << "The shortening service's address cannot be used. Leave the user name and password out of the address.";
}

void TestKuttShortenerService::serverAddress()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, url);
    QFETCH(QString, error);

    KuttShortenerService service(Key, server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QCOMPARE(request.request.url().toEncoded(), url);
    QCOMPARE(service.errorString(), error);
}

void TestKuttShortenerService::missingKeyBuildsNothing()
{
    // The server is usable, so the missing key alone has to stop the request. The invalid URL is
    // the sign that there is nothing to send.
    KuttShortenerService service(QString(), Server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QVERIFY(!request.request.url().isValid());
    QCOMPARE(service.errorString(), MissingKey);
}

void TestKuttShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    // The body also holds the long link in target and abc in address, so the expected result shows
    // that the link member is the one read.
    const auto link = [](const QString& shortUrl) {
        return "{\"id\":\"3f1c2b9e-0d4a-4e8b-9c2f-5a6b7c8d9e0f\",\"address\":\"abc\",\"banned\":false,"
               "\"password\":false,\"expire_in\":null,\"target\":\"https://example.com/a\",\"visit_count\":0,"
               "\"description\":null,\"link\":"
            + jsonString(shortUrl) + ",\"created_at\":\"2026-12-15T09:00:00.000Z\"}";
    };
    const auto error = [](const QString& text) { return "{\"error\":" + jsonString(text) + "}"; };

    QTest::newRow("created") << 201 << link(QStringLiteral("https://k.test/abc")) << "https://k.test/abc" << QString();
    QTest::newRow("reused") << 200 << link(QStringLiteral("https://k.test/abc")) << "https://k.test/abc" << QString();

    // 401 and 403 both give RefusedKey whatever the server's text says; the text is only quoted
    // after it.
    QTest::newRow("bad key") << 401 << error(QStringLiteral("Unauthorized.")) << ""
                             << RefusedKey + SaidPrefix + "Unauthorized.";
    QTest::newRow("forbidden") << 403 << error(QStringLiteral("API key is not valid.")) << ""
                               << RefusedKey + SaidPrefix + "API key is not valid.";
    QTest::newRow("rate limit") << 429 << error(QStringLiteral("You have reached your daily limit (100).")) << ""
                                << "The shortening service's rate limit is reached; try again later." + SaidPrefix
            + "You have reached your daily limit (100).";
    QTest::newRow("invalid target") << 400 << error(QStringLiteral("URL is not valid.")) << ""
                                    << "The shortening service failed (HTTP 400)." + SaidPrefix + "URL is not valid.";
    // The host in the sentence comes from the server address given to the service. The plain-text
    // body is not quoted.
    QTest::newRow("no Kutt at the address") << 404 << QByteArray("Cannot POST /api/v2/links") << ""
                                            << "No shortening API was found at k.example.";
    QTest::newRow("server error without JSON") << 502 << QByteArray("<html>Bad Gateway</html>") << ""
                                               << "The shortening service failed (HTTP 502).";
    QTest::newRow("markup in the error") << 400 << error(QStringLiteral("<img src=x onerror=alert(1)>Nope")) << ""
                                         << "The shortening service failed (HTTP 400)." + SaidPrefix + "Nope";
    QTest::newRow("megabyte of error") << 400 << error(hugeMarkup()) << ""
                                       << "The shortening service failed (HTTP 400)." + SaidPrefix + hugeMarkupDetail();
    // The configured key must not reappear in an error. A filter that removed everything in angle
    // brackets after the replacement would also remove the marker.
    QTest::newRow("key echoed") << 401 << error("Key " + Key + " unknown") << ""
                                << RefusedKey + SaidPrefix + "Key <redacted> unknown";

    QTest::newRow("javascript link") << 201 << link(QStringLiteral("javascript:alert(1)")) << "" << NotALink;
    QTest::newRow("data link") << 201 << link(QStringLiteral("data:text/html,hi")) << "" << NotALink;
    // 15 characters of prefix and 2986 letters make 3001, refused for length alone.
    QTest::newRow("3000-character link") << 201 << link("https://k.test/" + QString(2986, QLatin1Char('a'))) << ""
                                         << NotALink;
    QTest::newRow("link with a newline") << 201 << link(QStringLiteral("https://k.test/a\nb")) << "" << NotALink;
    // Valid JSON without a link member is UnknownResponse; NotALink is for a link that is present
    // but unacceptable.
    QTest::newRow("no link") << 201 << QByteArray(R"({"address":"abc"})") << "" << UnknownResponse;
}

void TestKuttShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    // Needs the same key that the echoing row puts into its body, or nothing there would match and
    // be replaced.
    KuttShortenerService service(Key, Server);
    const ShortenerResponse response = service.handleReply(status, body);
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
}

QTEST_GUILESS_MAIN(TestKuttShortenerService)
#include "tst_kuttshortenerservice.moc"
