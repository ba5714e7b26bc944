// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsgdShortenerService.h"
#include "ServiceTestSupport.h"

#include <QtTest>

using namespace ServiceTest;

// Exercises the two halves of the is.gd client, createRequest() and handleReply(), with
// hand-written data and no exchange with a server. Qt Test runs a _data slot first, then the slot
// of the same name once per row, which fetches the columns by name. Each run builds its own
// service, so errorString() can only reflect the call just made. An empty expected string stands
// for what must not be there: an address or short link after a failure, an error after a success.
class TestIsgdShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void serverAddress_data();
    void serverAddress();
    void replies_data();
    void replies();
};

void TestIsgdShortenerService::request_data()
{
    // Supplies the longUrl and encoded columns that request() fetches. The Kutt test uses the same
    // rows, so a change to them reaches both.
    addLongUrlRows();
}

void TestIsgdShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, encoded);

    IsgdShortenerService service;
    const ShortenerRequest request = service.createRequest(QUrl(longUrl));
    // Everything travels in the address: no POST, no body and no header set by the service.
    QVERIFY(!request.usePost);
    QVERIFY(request.body.isEmpty());
    QVERIFY(request.request.rawHeaderList().isEmpty());
    const QUrl url = request.request.url();
    QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("https://is.gd/create.php"));
    // The service decodes the query once and finds exactly the fully encoded long link.
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    QVERIFY2(query.startsWith("format=json&url="), query.constData());
    // The one ampersand allowed is the one before url=. A long link ending in ?a=1&b=2 must carry
    // its own as %26; left bare, it would raise the count to 2 and end the url value at a=1.
    QCOMPARE(query.count('&'), 1);
    QCOMPARE(formValue(query, "url"), encoded);
}

void TestIsgdShortenerService::serverAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url"); // empty: no request
    QTest::addColumn<QString>("error");

    // An empty server selects the public is.gd address.
    QTest::newRow("public") << ""
                            << "https://is.gd/create.php" << QString();
    QTest::newRow("v.gd") << "https://v.gd"
                          << "https://v.gd/create.php" << QString();
    // The trailing slash must not be doubled in front of create.php, and the port has to survive.
    QTest::newRow("stand-in") << "https://127.0.0.1:8443/"
                              << "https://127.0.0.1:8443/create.php" << QString();
    QTest::newRow("http elsewhere") << "http://v.gd"
                                    << ""
                                    << "The shortening service's address cannot be used. Use an https:// address.";
}

void TestIsgdShortenerService::serverAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, url);
    QFETCH(QString, error);

    IsgdShortenerService service(server);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/a")));
    // A refused address leaves an empty QUrl in the request. Its toString() is empty and so
    // matches the empty column.
    QCOMPARE(request.request.url().toString(QUrl::RemoveQuery), url);
    QCOMPARE(service.errorString(), error);
}

void TestIsgdShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    // A success carries shorturl alone; a failure carries errorcode and errormessage, so error(3,
    // m) is code 3 with the text m.
    const auto link = [](const QString& shortUrl) { return "{\"shorturl\":" + jsonString(shortUrl) + "}"; };
    const auto error = [](int code, const QString& message) {
        return "{\"errorcode\":" + QByteArray::number(code) + ",\"errormessage\":" + jsonString(message) + "}";
    };
    const QString refused = QStringLiteral("The shortening service did not shorten the link.");

    QTest::newRow("shortened") << 200 << link(QStringLiteral("https://is.gd/abc")) << "https://is.gd/abc" << QString();
    QTest::newRow("v.gd") << 200 << link(QStringLiteral("https://v.gd/abc")) << "https://v.gd/abc" << QString();

    QTest::newRow("bad long link") << 200 << error(1, QStringLiteral("Please specify a URL to shorten.")) << ""
                                   << refused + SaidPrefix + "Please specify a URL to shorten.";
    // An error code in the body outranks the HTTP status: the refusal is reported here, not a
    // plain failure with HTTP 400.
    QTest::newRow("bad long link with HTTP 400")
        << 400 << error(1, QStringLiteral("Sorry, the URL you entered is on our internal blacklist.")) << ""
        << refused + SaidPrefix + "Sorry, the URL you entered is on our internal blacklist.";
    QTest::newRow("bad short link") << 200 << error(2, QStringLiteral("Short URL taken.")) << ""
                                    << refused + SaidPrefix + "Short URL taken.";
    QTest::newRow("rate limit")
        << 200 << error(3, QStringLiteral("Rate limit exceeded - please wait 1 minute before trying again")) << ""
        << "The shortening service's rate limit is reached; try again in a minute." + SaidPrefix
            + "Rate limit exceeded - please wait 1 minute before trying again";
    // Code 3 wins over the 502 as well. With no message there is nothing to quote, so SaidPrefix
    // is left out too.
    QTest::newRow("rate limit with HTTP 502")
        << 502 << error(3, QString()) << ""
        << "The shortening service's rate limit is reached; try again in a minute.";
    QTest::newRow("unavailable") << 200 << error(4, QStringLiteral("Service temporarily unavailable.")) << ""
                                 << "The shortening service is not available at the moment; try again later."
            + SaidPrefix + "Service temporarily unavailable.";
    // A code outside 1 to 4 gives UnknownResponse alone; the service's text is not quoted.
    QTest::newRow("unknown code") << 200 << error(9, QStringLiteral("Odd.")) << "" << UnknownResponse;
    // Without JSON the status decides, and the HTML stays out of the error.
    QTest::newRow("server error without JSON") << 503 << QByteArray("<html>Down</html>") << ""
                                               << "The shortening service failed (HTTP 503).";
    QTest::newRow("not found on the public service") << 404 << QByteArray() << ""
                                                     << "The shortening service failed (HTTP 404).";
    // Tags are dropped, and the newline and the tab each become a space, which leaves three words
    // on one line.
    QTest::newRow("markup in the message") << 200 << error(1, QStringLiteral("<h1>No</h1>\n<p>such\tlink</p>")) << ""
                                           << refused + SaidPrefix + "No such link";
    QTest::newRow("megabyte of message") << 200 << error(1, hugeMarkup()) << ""
                                         << refused + SaidPrefix + hugeMarkupDetail();

    QTest::newRow("javascript link") << 200 << link(QStringLiteral("javascript:alert(1)")) << "" << NotALink;
    QTest::newRow("data link") << 200 << link(QStringLiteral("data:text/html,hi")) << "" << NotALink;
    // 14 characters of prefix and 2986 letters make 3000, too long to be accepted although the
    // link is otherwise well formed.
    QTest::newRow("3000-character link") << 200 << link("https://is.gd/" + QString(2986, QLatin1Char('a'))) << ""
                                         << NotALink;
    QTest::newRow("link with a newline") << 200 << link(QStringLiteral("https://is.gd/a\nb")) << "" << NotALink;
    // The body is a usable link but not JSON, so the error is UnknownResponse and not NotALink.
    QTest::newRow("not JSON") << 200 << QByteArray("https://is.gd/abc") << "" << UnknownResponse;
}

void TestIsgdShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    IsgdShortenerService service;
    const ShortenerResponse response = service.handleReply(status, body);
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestIsgdShortenerService)
#include "tst_isgdshortenerservice.moc"
