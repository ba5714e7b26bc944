// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceTestSupport.h"
#include "YourlsShortenerService.h"

#include <QtTest>

using namespace ServiceTest;

namespace {
const QString Signature = QStringLiteral("1002a612b4");
const QString Server = QStringLiteral("https://y.example");
} // namespace

// Checks both halves of the service without a network: createRequest() is compared byte for byte,
// and handleReply() is fed an HTTP status and a body made up here. Qt Test runs a test once for
// each row of the function with the same name plus _data.
class TestYourlsShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void signatureIsEncodedOnce_data();
    void signatureIsEncodedOnce();
    void serverAddress_data();
    void serverAddress();
    void missingSignatureBuildsNothing();
    void replies_data();
    void replies();
};

void TestYourlsShortenerService::request_data()
{
    // The shared rows fill the columns longUrl and encoded that request() fetches.
    addLongUrlRows();
}

void TestYourlsShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, encoded);

    YourlsShortenerService service(Signature, Server);
    const ShortenerRequest request = service.createRequest(QUrl(longUrl));
    QVERIFY(request.usePost);
    QCOMPARE(request.request.url().toEncoded(), QByteArray("https://y.example/yourls-api.php"));
    // The whole header list is compared, so an added header fails the test; the signature is
    // expected in the body.
    QCOMPARE(request.request.rawHeaderList(), QList<QByteArray>({"Content-Type"}));
    QCOMPARE(request.request.rawHeader("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The long link is already percent-encoded when it becomes a form value, so its percent signs
    // are escaped again: %20 in the link travels as %2520, and one decoding gives %20 back.
    QCOMPARE(request.body,
             "action=shorturl&url=" + QUrl::toPercentEncoding(QString::fromLatin1(encoded))
                 + "&format=json&signature=" + Signature.toLatin1());
    // The server decodes each value once and finds exactly the fully encoded long link.
    QCOMPARE(formValue(request.body, "url"), encoded);
    QCOMPARE(formValue(request.body, "action"), QByteArray("shorturl"));
    QCOMPARE(formValue(request.body, "format"), QByteArray("json"));
}

void TestYourlsShortenerService::signatureIsEncodedOnce_data()
{
    QTest::addColumn<QString>("signature");
    // A bare plus sign in a form value would be decoded as a space.
    QTest::newRow("plus, slash and equals") << "a+b/c=";
    // Has to travel as a%2520b; sent unchanged, it would reach the server as "a b".
    QTest::newRow("percent escape") << "a%20b";
    // An unescaped ampersand would end the signature and add a second url field to the form.
    QTest::newRow("ampersand") << "a&url=https://evil.example";
    QTest::newRow("space") << "a b";
}

void TestYourlsShortenerService::signatureIsEncodedOnce()
{
    QFETCH(QString, signature);
    YourlsShortenerService service(signature, Server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QCOMPARE(formValue(request.body, "signature"), signature.toUtf8());
    QCOMPARE(formValue(request.body, "url"), QByteArray("https://example.com/a"));
    // Four fields need three separators; a fourth would mean that a character of the signature got
    // through unescaped.
    QCOMPARE(request.body.count('&'), 3);
}

void TestYourlsShortenerService::serverAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QByteArray>("url"); // empty: no request
    QTest::addColumn<QString>("error");

    // The prefix is kept and its final slash is not doubled; the address without a final slash, as
    // in Server, gets one.
    QTest::newRow("path prefix") << "https://example.org/y/" << QByteArray("https://example.org/y/yourls-api.php")
                                 << QString();
    // Plain http is accepted for localhost, port included, while the last row shows it refused for
    // another host.
    QTest::newRow("http on this computer")
        << "http://localhost:8080" << QByteArray("http://localhost:8080/yourls-api.php") << QString();
    QTest::newRow("none") << "" << QByteArray() << MissingServer;
    QTest::newRow("http elsewhere") << "http://y.example" << QByteArray()
                                    << "The shortening service's address cannot be used. Use an https:// address.";
}

void TestYourlsShortenerService::serverAddress()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, url);
    QFETCH(QString, error);

    YourlsShortenerService service(Signature, server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    // A refused address leaves the request's URL empty, which encodes to the empty array of the
    // failure rows, so one comparison serves both outcomes.
    QCOMPARE(request.request.url().toEncoded(), url);
    QCOMPARE(service.errorString(), error);
}

void TestYourlsShortenerService::missingSignatureBuildsNothing()
{
    YourlsShortenerService service(QString(), Server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QVERIFY(!request.request.url().isValid());
    QVERIFY(request.body.isEmpty());
    QCOMPARE(service.errorString(), MissingKey);
}

void TestYourlsShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    // Builds a reply that carries a link. An empty code leaves the "code" member out. The message
    // and the link pass through jsonString(), the status and code go in as they are, so they must
    // not need escaping. The nested url object holds the long link that replies() expects in
    // longUrl.
    const auto reply = [](const QByteArray& status,
                          const QByteArray& code,
                          const QByteArray& message,
                          const QString& shortUrl,
                          int statusCode) {
        return "{\"url\":{\"keyword\":\"abc\",\"url\":\"https://example.com/a\",\"title\":\"Example\","
               "\"date\":\"2026-12-15 09:00:00\",\"ip\":\"127.0.0.1\"},\"status\":\""
            + status + "\"" + (code.isEmpty() ? QByteArray() : ",\"code\":\"" + code + "\"") + ",\"message\":"
            + jsonString(QString::fromUtf8(message)) + ",\"title\":\"Example\",\"shorturl\":" + jsonString(shortUrl)
            + ",\"statusCode\":" + QByteArray::number(statusCode) + "}";
    };
    // Builds a refusal with neither a url object nor a shorturl; errorCode is written as a string,
    // statusCode as a number.
    const auto failure = [](const QByteArray& code, const QString& message, int statusCode) {
        return "{\"status\":\"fail\",\"code\":\"" + code + "\",\"message\":" + jsonString(message) + ",\"errorCode\":\""
            + QByteArray::number(statusCode) + "\",\"statusCode\":" + QByteArray::number(statusCode) + "}";
    };
    const QString link = QStringLiteral("https://y.test/abc");

    QTest::newRow("added") << 200 << reply("success", "", "https://example.com/a added to database", link, 200) << link
                           << QString();
    QTest::newRow("http short link") << 200 << reply("success", "", "added", QStringLiteral("http://y.test/abc"), 200)
                                     << "http://y.test/abc" << QString();
    // A "fail" status still counts as success when the code is error:url and the reply brings the
    // existing short link.
    QTest::newRow("already exists, HTTP 400 since 1.10")
        << 400 << reply("fail", "error:url", "https://example.com/a already exists in database", link, 400) << link
        << QString();
    QTest::newRow("already exists, HTTP 200 before 1.10")
        << 200 << reply("fail", "error:url", "https://example.com/a already exists in database", link, 200) << link
        << QString();

    // Here errorCode is a string, in the next row a number; both must be read as a refused key.
    QTest::newRow("bad signature") << 403
                                   << QByteArray(R"({"errorCode":"403","message":"Please log in","callback":""})") << ""
                                   << RefusedKey + SaidPrefix + "Please log in";
    // The HTTP status reports success, so the refusal can be recognised only from the body.
    QTest::newRow("bad signature inside HTTP 200")
        << 200 << QByteArray(R"({"errorCode":403,"message":"Please log in"})") << ""
        << RefusedKey + SaidPrefix + "Please log in";
    QTest::newRow("keyword taken") << 400
                                   << failure("error:keyword",
                                              QStringLiteral("Short URL abc already exists in database or is reserved"),
                                              400)
                                   << ""
                                   << "The shortening service failed (HTTP 400)." + SaidPrefix
            + "Short URL abc already exists in database or is reserved";
    // With HTTP 200 the error text names no status number, unlike the HTTP 400 rows.
    QTest::newRow("failure inside HTTP 200")
        << 200 << failure("error:nourl", QStringLiteral("Missing or malformed URL"), 200) << ""
        << "The shortening service did not shorten the link." + SaidPrefix + "Missing or malformed URL";
    // The code error:url is not enough by itself: without a short link the reply remains a
    // failure.
    QTest::newRow("already exists without a link")
        << 400 << failure("error:url", QStringLiteral("https://example.com/a already exists in database"), 400) << ""
        << "The shortening service failed (HTTP 400)." + SaidPrefix
            + "https://example.com/a already exists in database";
    // The body has the code and the link of an accepted reply, so it is the HTTP status 500 that
    // decides.
    QTest::newRow("already exists with HTTP 500 is no success")
        << 500 << reply("fail", "error:url", "exists", link, 500) << ""
        << "The shortening service failed (HTTP 500)." + SaidPrefix + "exists";
    // The host in the expected text comes from Server, and the HTML body is not quoted.
    QTest::newRow("no YOURLS at the address") << 404 << QByteArray("<html>Not Found</html>") << ""
                                              << "No shortening API was found at y.example.";
    QTest::newRow("too many requests")
        << 429 << failure("error:flood", QStringLiteral("Too many URLs added too fast. Slow down please."), 429) << ""
        << "The shortening service's rate limit is reached; try again later." + SaidPrefix
            + "Too many URLs added too fast. Slow down please.";
    // The tags are dropped and their text is kept, since the message ends up in errorString().
    QTest::newRow("markup in the message")
        << 400 << failure("error:x", QStringLiteral("<p>Bad <i>URL</i></p>"), 400) << ""
        << "The shortening service failed (HTTP 400)." + SaidPrefix + "Bad URL";
    QTest::newRow("megabyte of message") << 400 << failure("error:x", hugeMarkup(), 400) << ""
                                         << "The shortening service failed (HTTP 400)." + SaidPrefix
            + hugeMarkupDetail();
    // A server may repeat the signature in its message; it must be replaced before the text
    // reaches errorString().
    QTest::newRow("signature echoed") << 403 << failure("error:auth", "signature=" + Signature + " is wrong", 403) << ""
                                      << RefusedKey + SaidPrefix + "signature=<redacted> is wrong";

    QTest::newRow("javascript link") << 200 << reply("success", "", "added", QStringLiteral("javascript:alert(1)"), 200)
                                     << "" << NotALink;
    // The path for existing links has to check the scheme too, not just the one for new links.
    QTest::newRow("javascript link of an existing one")
        << 400 << reply("fail", "error:url", "exists", QStringLiteral("javascript:alert(1)"), 400) << "" << NotALink;
    QTest::newRow("data link") << 200 << reply("success", "", "added", QStringLiteral("data:,hello"), 200) << ""
                               << NotALink;
    // The prefix has 15 characters, so the link is 15 + 2986 = 3001 long. The row shows that this
    // length is refused, not where the limit lies.
    QTest::newRow("3000-character link")
        << 200 << reply("success", "", "added", "https://y.test/" + QString(2986, QLatin1Char('a')), 200) << ""
        << NotALink;
    // jsonString() keeps the JSON valid, so the line break reaches the link check and the error is
    // NotALink instead of UnknownResponse.
    QTest::newRow("link with a newline") << 200
                                         << reply("success", "", "added", QStringLiteral("https://y.test/a\r\nb"), 200)
                                         << "" << NotALink;
    // A missing link is reported as UnknownResponse, whereas a link that is present but unusable
    // gives NotALink.
    QTest::newRow("no link") << 200 << QByteArray(R"({"status":"success"})") << "" << UnknownResponse;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>YOURLS</html>") << "" << UnknownResponse;
}

void TestYourlsShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    // The constructor arguments matter for replies as well: the redaction row relies on Signature,
    // the 404 row on the host in Server.
    YourlsShortenerService service(Signature, Server);
    const ShortenerResponse response = service.handleReply(status, body);
    // On failure the short URL must be empty, so a refused link cannot slip through beside the
    // error text.
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
    // The long link is checked for successes only; the bodies made by failure() do not contain it.
    if (!shortUrl.isEmpty()) {
        QCOMPARE(response.longUrl, QUrl(QStringLiteral("https://example.com/a")));
    }
}

QTEST_GUILESS_MAIN(TestYourlsShortenerService)
#include "tst_yourlsshortenerservice.moc"
