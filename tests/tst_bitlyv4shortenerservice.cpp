// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitlyV4ShortenerService.h"
#include "ServiceTestSupport.h"

#include <QtTest>

using ServiceTest::NotALink;
using ServiceTest::UnknownResponse;

namespace {
// Checks the v4 shortener offline, from the request it builds to the way it reads replies. Unlike
// a query-based request, this one is a POST that carries the token in a header and the long URL in
// a JSON body, so the address stays free of both. Replies go either to handleResponse(), which
// judges the body alone, or to handleReply(), which also takes the HTTP status and words the error
// for the user. Both leave their error text in the service, which is why each test starts with a
// new one.
const QString Token = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString Host = QStringLiteral("api-ssl.bitly.com");
// Stands for a body that cannot be parsed. Valid JSON of the wrong shape is reported with
// UnknownResponse.
const QString UnknownFormat = QStringLiteral("Unknown shortener service response format.");
} // namespace

// Slots with a "_data" partner run once per row and the others run once. A new test has to be
// declared under the private slots to be run at all.
class TestBitlyV4ShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void customDomain();
    void missingTokenBuildsNothing();
    void failures_data();
    void failures();
    void success_data();
    void success();
    void errorDetail_data();
    void errorDetail();
    void baseAddress_data();
    void baseAddress();
    void replies_data();
    void replies();
};

// The long URL appears in its encoded form but without a second round of escaping, because "&",
// "#" and "%" have no special meaning inside a JSON string.
void TestBitlyV4ShortenerService::request_data()
{
    QTest::addColumn<QString>("longUrl");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("plain") << "https://example.com/a" << QByteArray(R"({"long_url":"https://example.com/a"})");
    QTest::newRow("ampersand and fragment")
        << "https://example.com/p?x=1&y=2#frag" << QByteArray(R"({"long_url":"https://example.com/p?x=1&y=2#frag"})");
    QTest::newRow("escaped ampersand") << "https://example.com/?q=a%26b"
                                       << QByteArray(R"({"long_url":"https://example.com/?q=a%26b"})");
    // The space is encoded once, to "%20". A result of "%2520" would make the service store a
    // different address.
    QTest::newRow("space") << "https://example.com/a b" << QByteArray(R"({"long_url":"https://example.com/a%20b"})");
    // The host is converted to its ASCII form and the rest to UTF-8 escapes, so the body holds
    // plain ASCII.
    QTest::newRow("non-ASCII host, path and query")
        << QStringLiteral("https://bücher.example/straße?q=ü")
        << QByteArray(R"({"long_url":"https://xn--bcher-kva.example/stra%C3%9Fe?q=%C3%BC"})");
}

void TestBitlyV4ShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, body);

    BitlyV4ShortenerService service(Token, Host);
    const ShortenerRequest request = service.createRequest(QUrl(longUrl));

    QVERIFY(request.usePost);
    // Comparing the complete address also shows that neither token nor long URL is added to it.
    QCOMPARE(request.request.url().toEncoded(), QByteArray("https://api-ssl.bitly.com/v4/shorten"));
    QCOMPARE(request.request.rawHeader("Authorization"), "Bearer " + Token.toLatin1());
    QCOMPARE(request.request.header(QNetworkRequest::ContentTypeHeader).toByteArray(), QByteArray("application/json"));
    // A comparison of bytes, so compact JSON without spaces is part of what is tested. With no
    // custom domain set, the body must have no "domain" key, not an empty one.
    QCOMPARE(request.body, body);
}

void TestBitlyV4ShortenerService::customDomain()
{
    // The second argument decides where the request is sent, the third which domain the short link
    // should use. The test gives them different values to show that they are not mixed up.
    BitlyV4ShortenerService service(Token, QStringLiteral("127.0.0.1:8443"), QStringLiteral("go.example.org"));
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/")));
    QCOMPARE(request.request.url().toEncoded(), QByteArray("https://127.0.0.1:8443/v4/shorten"));
    // "domain" has to come before "long_url" here, as the bodies are compared as text and not as
    // parsed JSON.
    const QByteArray body = R"({"domain":"go.example.org","long_url":"https://example.com/"})";
    QCOMPARE(request.body, body);
}

// Without a token nothing usable is built: the URL is invalid, the body is empty, and the reason
// is left in errorString().
void TestBitlyV4ShortenerService::missingTokenBuildsNothing()
{
    BitlyV4ShortenerService service(QString(), Host);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/")));
    QVERIFY(!request.request.url().isValid());
    QVERIFY(request.body.isEmpty());
    QCOMPARE(service.errorString(),
             QStringLiteral("No access token is configured for the shortening service. Choose a service in Settings."));
}

// The rows follow the stages of reading a reply: parse, find a root object, check its fields, then
// judge the link. A row's warning tells which stage is expected to stop it.
void TestBitlyV4ShortenerService::failures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty body") << QByteArray() << "Failed to parse JSON response." << UnknownFormat;
    QTest::newRow("not JSON") << QByteArray("<html>Gone</html>") << "Failed to parse JSON response." << UnknownFormat;
    QTest::newRow("top-level array") << QByteArray("[]") << "No JSON root object found." << UnknownResponse;
    // An object without members counts as no root object, so it gets the same warning as an array.
    QTest::newRow("empty object") << QByteArray("{}") << "No JSON root object found." << UnknownResponse;
    // The older layout nests its fields under "data". It is refused because this service looks for
    // "link" and "long_url" at the root.
    QTest::newRow("v3 reply") << QByteArray(R"({"data":{"long_url":"https://example.com/","url":"https://bit.ly/a"}})")
                              << "JSON root object has unknown format." << UnknownResponse;
    // A good link alone is not enough: without long_url the reply is refused.
    QTest::newRow("no long_url") << QByteArray(R"({"link":"https://bit.ly/abc"})")
                                 << "JSON root object has unknown format." << UnknownResponse;
    QTest::newRow("link is an object") << QByteArray(R"({"long_url":"https://example.com/","link":{}})")
                                       << "JSON root object has unknown format." << UnknownResponse;
    // An empty string has the right type, so it passes the field check and is stopped as a link,
    // with NotALink as the user text.
    QTest::newRow("empty link") << QByteArray(R"({"long_url":"https://example.com/","link":""})")
                                << "Short link not acceptable:" << NotALink;
}

void TestBitlyV4ShortenerService::failures()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    BitlyV4ShortenerService service(Token, Host);
    // Registered ahead of the call that logs it; a warning that never comes fails the test.
    // Matching only the start leaves room for details after the fixed text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(warning)));
    const ShortenerResponse response = service.handleResponse(body);
    QVERIFY(!response.shortUrl.isValid());
    // Also covers the rows that do contain a proper long_url, so no half-filled response gets out.
    QVERIFY(response.longUrl.isEmpty());
    QCOMPARE(service.errorString(), error);
}

void TestBitlyV4ShortenerService::success_data()
{
    QTest::addColumn<QByteArray>("body");

    // Fields the reader does not need, such as "tags" and "archived", must not disturb it. The
    // "minimal" row shows the two that suffice.
    QTest::newRow("created") << QByteArray(R"({"created_at":"2024-01-01T00:00:00+0000","id":"bit.ly/abc1234",)"
                                           R"("link":"https://bit.ly/abc1234","long_url":"https://example.com/a",)"
                                           R"("archived":false,"tags":[],"deeplinks":[]})");
    QTest::newRow("minimal") << QByteArray(R"({"link":"https://bit.ly/abc1234","long_url":"https://example.com/a"})");
}

void TestBitlyV4ShortenerService::success()
{
    QFETCH(QByteArray, body);

    BitlyV4ShortenerService service(Token, Host);
    // The test first provokes a failure on purpose, so that there is an old error text when the
    // good reply is read.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to parse JSON response.")));
    QVERIFY(!service.handleResponse("nonsense").shortUrl.isValid());

    const ShortenerResponse response = service.handleResponse(body);
    QCOMPARE(response.shortUrl, QUrl(QStringLiteral("https://bit.ly/abc1234")));
    QCOMPARE(response.longUrl, QUrl(QStringLiteral("https://example.com/a")));
    // The text of the first failure is still there after the success. It says nothing about the
    // latest reply, so shortUrl has to be checked instead.
    QCOMPARE(service.errorString(), UnknownFormat);
}

// The detail is the value of "message". Bodies without it, or that are not JSON, give an empty
// string, so a caller can tell that there is nothing to quote.
void TestBitlyV4ShortenerService::errorDetail_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("detail");

    QTest::newRow("quota") << QByteArray(R"({"message":"MONTHLY_LIMIT_EXCEEDED","resource":"bitlinks"})")
                           << "MONTHLY_LIMIT_EXCEEDED";
    // The longer "description" is passed over in favor of the short code in "message".
    QTest::newRow("token") << QByteArray(R"({"message":"FORBIDDEN","description":"You are forbidden."})")
                           << "FORBIDDEN";
    QTest::newRow("no message") << QByteArray(R"({"resource":"bitlinks"})") << QString();
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestBitlyV4ShortenerService::errorDetail()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, detail);

    const BitlyV4ShortenerService service(Token, Host);
    QCOMPARE(service.errorDetail(body), detail);
}

void TestBitlyV4ShortenerService::baseAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("url"); // empty: no request
    QTest::addColumn<QString>("error");

    QTest::newRow("host and port") << "127.0.0.1:8443" << QByteArray("https://127.0.0.1:8443/v4/shorten") << QString();
    QTest::newRow("base address") << "https://127.0.0.1:8443" << QByteArray("https://127.0.0.1:8443/v4/shorten")
                                  << QString();
    QTest::newRow("base address with a prefix")
        << "https://gw.example/bitly/" << QByteArray("https://gw.example/bitly/v4/shorten") << QString();
    // Plain http to this host is refused before a request exists, so the token is not put into
    // one.
    QTest::newRow("http elsewhere") << "http://gw.example" << QByteArray()
                                    << "The shortening service's address cannot be used. Use an https:// address.";
}

void TestBitlyV4ShortenerService::baseAddress()
{
    QFETCH(QString, host);
    QFETCH(QByteArray, url);
    QFETCH(QString, error);

    BitlyV4ShortenerService service(Token, host);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/")));
    // An invalid or empty QUrl encodes to an empty array, so the same comparison serves the
    // refused row.
    QCOMPARE(request.request.url().toEncoded(), url);
    QCOMPARE(service.errorString(), error);
}

void TestBitlyV4ShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    using namespace ServiceTest;
    // Used with status 201 and 200 below, since both count as success.
    const QByteArray link = R"({"link":"https://bit.ly/abc1234","long_url":"https://example.com/a"})";
    QTest::newRow("created") << 201 << link << "https://bit.ly/abc1234" << QString();
    QTest::newRow("existing") << 200 << link << "https://bit.ly/abc1234" << QString();
    QTest::newRow("forbidden") << 403 << QByteArray(R"({"message":"FORBIDDEN","resource":"bitlinks"})") << ""
                               << RefusedKey + SaidPrefix + "FORBIDDEN";
    // This row and the next share status 429, so the message in the body decides which limit is
    // reported.
    QTest::newRow("monthly limit") << 429 << QByteArray(R"({"message":"MONTHLY_LIMIT_EXCEEDED","resource":"bitlinks"})")
                                   << ""
                                   << "The shortening service's monthly limit is reached." + SaidPrefix
            + "MONTHLY_LIMIT_EXCEEDED";
    QTest::newRow("rate limit") << 429 << QByteArray(R"({"message":"RATE_LIMIT_EXCEEDED"})") << ""
                                << "The shortening service's rate limit is reached; try again later." + SaidPrefix
            + "RATE_LIMIT_EXCEEDED";
    // The message outranks the status here: a bare 403 would read as a refused key and send the
    // user to the wrong setting.
    QTest::newRow("monthly limit with HTTP 403")
        << 403 << QByteArray(R"({"message":"MONTHLY_LIMIT_EXCEEDED"})") << ""
        << "The shortening service's monthly limit is reached." + SaidPrefix + "MONTHLY_LIMIT_EXCEEDED";
    QTest::newRow("public service's 404 names no host")
        << 404 << QByteArray(R"({"message":"NOT_FOUND"})") << ""
        << "The shortening service failed (HTTP 404)." + SaidPrefix + "NOT_FOUND";
    QTest::newRow("server error") << 500 << QByteArray(R"({"message":"INTERNAL_ERROR"})") << ""
                                  << "The shortening service failed (HTTP 500)." + SaidPrefix + "INTERNAL_ERROR";
    // Both the oversized message and its expected detail come from the support helpers, so the two
    // must be changed together.
    QTest::newRow("megabyte of message") << 500 << "{\"message\":" + jsonString(hugeMarkup()) + "}"
                                         << ""
                                         << "The shortening service failed (HTTP 500)." + SaidPrefix
            + hugeMarkupDetail();
    // The success status does not vouch for the link; its scheme is still checked. The delimiter
    // "x" keeps the parenthesis and quote in the script text from ending the raw string.
    QTest::newRow("javascript link") << 201
                                     << QByteArray(
                                            R"x({"link":"javascript:alert(1)","long_url":"https://example.com/a"})x")
                                     << "" << NotALink;
    QTest::newRow("data link") << 201 << QByteArray(R"({"link":"data:text/html,x","long_url":"https://example.com/a"})")
                               << "" << NotALink;
    // In a raw string "\n" stays a backslash and a letter, which the JSON parser turns into a real
    // newline. The check therefore has to work on the decoded link.
    QTest::newRow("link with a newline") << 201
                                         << QByteArray(
                                                R"({"link":"https://bit.ly/a\nb","long_url":"https://example.com/a"})")
                                         << "" << NotALink;
}

// Both results are compared in each row: a success must leave the error text of the new service
// empty, and a failure must leave the short URL empty.
void TestBitlyV4ShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    BitlyV4ShortenerService service(Token, Host);
    const ShortenerResponse response = service.handleReply(status, body);
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
}

// Runs the slots under a core application, without a display. The moc output is included below
// because the class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(TestBitlyV4ShortenerService)
#include "tst_bitlyv4shortenerservice.moc"
