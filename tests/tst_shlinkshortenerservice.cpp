// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceTestSupport.h"
#include "ShlinkShortenerService.h"

#include <QtTest>

using namespace ServiceTest;

namespace {
// Checks what ShlinkShortenerService sends and how it reads replies, without a network:
// createRequest() only builds a request, and handleReply() is given a status and a body directly.
// The _data() functions fill tables, and Qt Test runs the function of the same name once per row.
// A failure has two sides that are checked together: an empty request or link, and the text in
// errorString(). MissingKey, RefusedKey, SaidPrefix, NotALink and the other shared texts and
// helpers come from ServiceTestSupport.h.
const QString Key = QStringLiteral("a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d");
// The port must survive into the request's address, while the message for a 404 names the host
// alone, s.example.
const QString Server = QStringLiteral("https://s.example:8443");
} // namespace

class TestShlinkShortenerService : public QObject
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

void TestShlinkShortenerService::request_data()
{
    // The shared rows must supply the columns longUrl and encoded, since request() fetches them by
    // these names.
    addLongUrlRows();
}

void TestShlinkShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, encoded);

    ShlinkShortenerService service(Key, Server);
    const ShortenerRequest request = service.createRequest(QUrl(longUrl));
    QVERIFY(request.usePost);
    QCOMPARE(request.request.url().toEncoded(), QByteArray("https://s.example:8443/rest/v3/short-urls"));
    // Comparing the whole list also catches an additional header and a changed order, which the
    // two value checks below would miss.
    QCOMPARE(request.request.rawHeaderList(), QList<QByteArray>({"X-Api-Key", "Content-Type"}));
    QCOMPARE(request.request.rawHeader("X-Api-Key"), Key.toLatin1());
    QCOMPARE(request.request.rawHeader("Content-Type"), QByteArray("application/json"));
    // Compared byte for byte, so the order of the two members counts as well. The encoded column
    // goes between the quotes as it is and must already be escaped for JSON. findIfExists asks
    // Shlink to return an existing short link for the same address instead of making another.
    QCOMPARE(request.body, "{\"findIfExists\":true,\"longUrl\":\"" + encoded + "\"}");
}

void TestShlinkShortenerService::serverAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("url"); // empty: no request
    QTest::addColumn<QString>("error");

    QTest::newRow("path prefix") << "https://example.org/shlink"
                                 << QByteArray("https://example.org/shlink/rest/v3/short-urls") << QString();
    // Slashes at the end are dropped before the API path is added: both of them go, and "/shlink"
    // is followed by a single slash.
    QTest::newRow("trailing slashes") << "https://example.org/shlink//"
                                      << QByteArray("https://example.org/shlink/rest/v3/short-urls") << QString();
    // Plain http is accepted for the loopback address, as the key does not leave the computer. The
    // row "http elsewhere" has the same scheme with another host and is refused.
    QTest::newRow("http on this computer")
        << "http://127.0.0.1:8080/" << QByteArray("http://127.0.0.1:8080/rest/v3/short-urls") << QString();
    QTest::newRow("none") << "" << QByteArray() << MissingServer;
    QTest::newRow("http elsewhere") << "http://s.example" << QByteArray()
                                    << "The shortening service's address cannot be used. Use an https:// address.";
    // The space cannot be part of a host name, so this gets its own explanation and not the advice
    // to use https.
    QTest::newRow("not a web address") << "s example" << QByteArray()
                                       << "The shortening service's address cannot be used. This is not a web address.";
}

void TestShlinkShortenerService::serverAddress()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, url);
    QFETCH(QString, error);

    ShlinkShortenerService service(Key, server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    // An unset QUrl encodes to an empty byte array, so this one comparison serves the rows with a
    // request and those without.
    QCOMPARE(request.request.url().toEncoded(), url);
    // Body and address must be present together or missing together; a refused server may not
    // leave a half-built request behind.
    QCOMPARE(request.body.isEmpty(), url.isEmpty());
    QCOMPARE(service.errorString(), error);
}

void TestShlinkShortenerService::missingKeyBuildsNothing()
{
    // The server is a usable one, so the missing key is the only possible reason for the refusal.
    ShlinkShortenerService service(QString(), Server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QVERIFY(!request.request.url().isValid());
    QVERIFY(request.body.isEmpty());
    QCOMPARE(service.errorString(), MissingKey);
}

void TestShlinkShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    // Builds an error reply in the problem-details form. The type is put in quotes here, but title
    // and detail are inserted as they are, so callers pass complete JSON values: "\"Invalid
    // data\"" for a string, "null" for none.
    const auto problem = [](int status, const QByteArray& type, const QByteArray& title, const QByteArray& detail) {
        return "{\"type\":\"" + type + "\",\"title\":" + title + ",\"detail\":" + detail
            + ",\"status\":" + QByteArray::number(status) + "}";
    };
    // Builds a full success reply around one link. The other members are constant, so the rows
    // using it differ in shortUrl alone.
    const auto link = [](const QString& shortUrl) {
        return "{\"shortCode\":\"abc12\",\"shortUrl\":" + jsonString(shortUrl)
            + ",\"longUrl\":\"https://example.com/a\",\"dateCreated\":\"2026-12-15T09:00:00+00:00\","
              "\"tags\":[],\"meta\":{\"validSince\":null,\"validUntil\":null,\"maxVisits\":null},"
              "\"domain\":null,\"title\":null,\"crawlable\":false,\"forwardQuery\":true}";
    };

    QTest::newRow("created") << 200 << link(QStringLiteral("https://s.test/abc12")) << "https://s.test/abc12"
                             << QString();
    QTest::newRow("found again") << 200 << link(QStringLiteral("http://s.test/abc12")) << "http://s.test/abc12"
                                 << QString();

    // Where both title and detail are given, the detail is the one quoted to the user.
    QTest::newRow("invalid API key") << 401
                                     << problem(401,
                                                "https://shlink.io/api/error/invalid-api-key",
                                                "\"Invalid API key\"",
                                                "\"Provided API key does not exist or is invalid.\"")
                                     << ""
                                     << RefusedKey + SaidPrefix + "Provided API key does not exist or is invalid.";
    // Another error type and no detail: the status 401 still leads to the refused-key message, and
    // the title takes the place of the detail.
    QTest::newRow("invalid API key of Shlink 2")
        << 401 << problem(401, "INVALID_API_KEY", "\"Invalid API key\"", "null") << ""
        << RefusedKey + SaidPrefix + "Invalid API key";
    QTest::newRow("invalid data") << 400
                                  << problem(400,
                                             "https://shlink.io/api/error/invalid-data",
                                             "\"Invalid data\"",
                                             "\"Provided data is not valid\"")
                                  << ""
                                  << "The shortening service failed (HTTP 400)." + SaidPrefix
            + "Provided data is not valid";
    QTest::newRow("title without detail")
        << 500 << problem(500, "about:blank", "\"Internal Server Error\"", "null") << ""
        << "The shortening service failed (HTTP 500)." + SaidPrefix + "Internal Server Error";
    // The status alone decides here, as there is no body to quote.
    QTest::newRow("rate limit") << 429 << QByteArray() << ""
                                << "The shortening service's rate limit is reached; try again later.";
    // The HTML page is not quoted. A 404 without a Shlink error suggests a wrong address, so the
    // message names the host.
    QTest::newRow("no Shlink at the address") << 404 << QByteArray("<html>Not Found</html>") << ""
                                              << "No shortening API was found at s.example.";
    // Tags are removed and their text stays, so "<b>Bad</b> <a href=...>link</a>" becomes "Bad
    // link" and the address in the href disappears.
    QTest::newRow("markup in the detail")
        << 400 << problem(400, "x", "null", "\"<b>Bad</b> <a href='https://evil.example'>link</a>\"") << ""
        << "The shortening service failed (HTTP 400)." + SaidPrefix + "Bad link";
    QTest::newRow("megabyte of detail") << 400 << problem(400, "x", "null", jsonString(hugeMarkup())) << ""
                                        << "The shortening service failed (HTTP 400)." + SaidPrefix
            + hugeMarkupDetail();
    // A server may repeat the key in its answer; the error text must show a mark in its place.
    QTest::newRow("key echoed in the detail")
        << 400 << problem(400, "x", "null", jsonString("Bad key " + Key)) << ""
        << "The shortening service failed (HTTP 400)." + SaidPrefix + "Bad key <redacted>";

    // From here on the status is 200, yet no link may come out. NotALink means that a string was
    // found but refused as a link.
    QTest::newRow("javascript link") << 200 << link(QStringLiteral("javascript:alert(1)")) << "" << NotALink;
    QTest::newRow("data link") << 200 << link(QStringLiteral("data:text/html;base64,PHNjcmlwdD4=")) << "" << NotALink;
    QTest::newRow("3000-character link") << 200 << link("https://s.test/" + QString(2986, QLatin1Char('a'))) << ""
                                         << NotALink;
    QTest::newRow("link with a newline") << 200 << link(QStringLiteral("https://s.test/a\nrm -rf ~")) << "" << NotALink;
    // UnknownResponse, in contrast, stands for a reply in which no link text could be found:
    // shortUrl is an object here, and the next row is not JSON at all.
    QTest::newRow("link is not a string")
        << 200 << QByteArray(R"({"shortUrl":{"href":"https://s.test/a"}})") << "" << UnknownResponse;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>Welcome</html>") << "" << UnknownResponse;
}

void TestShlinkShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    ShlinkShortenerService service(Key, Server);
    const ShortenerResponse response = service.handleReply(status, body);
    // A refused reply leaves shortUrl empty, and an empty QUrl prints as "", which is what the
    // failure rows hold.
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
}

QTEST_GUILESS_MAIN(TestShlinkShortenerService)
#include "tst_shlinkshortenerservice.moc"
