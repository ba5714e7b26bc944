// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitlyShortenerService.h"
#include "ServiceTestSupport.h"

#include <QtTest>

using ServiceTest::NotALink;
using ServiceTest::UnknownResponse;

namespace {
// Exercises the v3 shortener without a network: tests build a request from a long URL, feed canned
// replies to the parser, or pass text through the redaction of the token. The token travels in the
// request's query string, so much of the code checks that it is escaped exactly once there and
// never survives in printed text. Each test creates its own service, because the error text is
// state that outlives a call. The shared constants are only read, and the data slots supply rows
// that the slot of the same name fetches by column name.
const QString Token = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString Host = QStringLiteral("api-ssl.bitly.com");
// Expected when a body is not JSON at all. A body that parses but has the wrong shape gives
// UnknownResponse instead.
const QString UnknownFormat = QStringLiteral("Unknown shortener service response format.");
// The two adjacent raw literals join into one JSON text without a break, so the comma ending the
// first half is needed.
const QByteArray GoodReply = R"({"status_code":200,"status_txt":"OK","data":{"long_url":"https://example.com/a",)"
                             R"("url":"https://bit.ly/abc1234","hash":"abc1234","new_hash":0}})";
} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot named like it plus "_data".
// Renaming one without the other leaves QFETCH with no data.
class TestBitlyShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void requestToHostWithPort();
    void missingTokenBuildsNothing();
    void failures_data();
    void failures();
    void successKeepsEarlierErrorText();
    void tokenIsRedacted();
    void tokenIsEncodedOnce_data();
    void tokenIsEncodedOnce();
    void tokenIsRedactedInEveryForm_data();
    void tokenIsRedactedInEveryForm();
    void tokenInPrintedRequestIsRedacted_data();
    void tokenInPrintedRequestIsRedacted();
    void replies_data();
    void replies();
};

namespace {
// Tokens chosen for characters that have a meaning in a query: "+", "=", "&", "#", a space, and
// text that already looks escaped, such as "a%20b", which must go out as "a%2520b". The plain
// Token comes last as the ordinary case. It must stay defined above this list, since the list
// copies it during static initialization.
const QStringList OddTokens = {QStringLiteral("a+b/c="),
                               QStringLiteral("a%20b"),
                               QStringLiteral("a b+c"),
                               QStringLiteral("x&y=z#w?v"),
                               QStringLiteral("t\u00fcr\u20ac%2B"),
                               Token};
} // namespace

// Each expected value is the long URL in its fully encoded form, escaped once more as a query
// value. The characters ":", "/" and "?" stay readable, while "=", "&", "#", "+" and "%" are
// escaped because they could end or alter the value.
void TestBitlyShortenerService::request_data()
{
    QTest::addColumn<QString>("longUrl");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray prefix = "https://api-ssl.bitly.com/v3/shorten?access_token=" + Token.toLatin1() + "&longUrl=";
    QTest::newRow("plain") << "https://example.com/a" << prefix + "https://example.com/a";
    QTest::newRow("ampersand and fragment")
        << "https://example.com/p?x=1&y=2#frag" << prefix + "https://example.com/p?x%3D1%26y%3D2%23frag";
    // The "%" of "%26" becomes "%25", giving "%2526". One decoding by the service then restores
    // "%26" and not a bare "&", which would split the target's own query.
    QTest::newRow("escaped ampersand stays escaped")
        << "https://example.com/?q=a%26b" << prefix + "https://example.com/?q%3Da%2526b";
    // The space is first encoded to "%20" as part of the long URL, then its "%" is escaped, which
    // gives "%2520".
    QTest::newRow("space") << "https://example.com/a b" << prefix + "https://example.com/a%2520b";
    QTest::newRow("plus is not a space") << "https://example.com/?q=a+b" << prefix + "https://example.com/?q%3Da%2Bb";
    // The host turns into its ASCII form, whereas path and query become UTF-8 escapes: "ß" is the
    // bytes C3 9F, so "%C3%9F", and after the second escaping "%25C3%259F".
    QTest::newRow("non-ASCII host, path and query")
        << QStringLiteral("https://bücher.example/straße?q=ü")
        << prefix + "https://xn--bcher-kva.example/stra%25C3%259Fe?q%3D%25C3%25BC";
}

void TestBitlyShortenerService::request()
{
    QFETCH(QString, longUrl);
    QFETCH(QByteArray, expected);

    BitlyV3ShortenerService service(Token, Host);
    const QUrl url(longUrl);
    const ShortenerRequest request = service.createRequest(url);

    QVERIFY(!request.usePost);
    QVERIFY(request.body.isEmpty());
    // No header is set, so the query is the one place that carries the token.
    QVERIFY(request.request.rawHeaderList().isEmpty());
    QCOMPARE(request.request.url().toEncoded(), expected);
    // The service decodes the query once and must find exactly the fully encoded long URL.
    const QUrlQuery query(request.request.url());
    // QUrlQuery keeps the order of the items, so this fixes the token as the first parameter.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).constFirst().first, QStringLiteral("access_token"));
    QCOMPARE(query.queryItemValue(QStringLiteral("longUrl"), QUrl::FullyDecoded).toLatin1(),
             url.toEncoded(QUrl::FullyEncoded));
}

void TestBitlyShortenerService::requestToHostWithPort()
{
    // The host setting may carry a port. It has to end up in the port part of the URL, not inside
    // the host name.
    BitlyV3ShortenerService service(Token, QStringLiteral("127.0.0.1:8443"));
    const QUrl url = service.createRequest(QUrl(QStringLiteral("https://example.com/"))).request.url();
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), 8443);
    QCOMPARE(url.path(), QStringLiteral("/v3/shorten"));
}

// With an empty token createRequest() reports failure through an invalid URL plus an error text,
// so a caller has to check the URL before sending.
void TestBitlyShortenerService::missingTokenBuildsNothing()
{
    BitlyV3ShortenerService service(QString(), Host);
    const ShortenerRequest request = service.createRequest(QUrl(QStringLiteral("https://example.com/")));
    QVERIFY(!request.request.url().isValid());
    QCOMPARE(service.errorString(),
             QStringLiteral("No access token is configured for the shortening service. Choose a service in Settings."));
}

// Each row pairs a body with the start of the logged warning and the text shown to the user. The
// warning names the exact stage that failed, while several stages share one user text.
void TestBitlyShortenerService::failures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty body") << QByteArray() << "Failed to parse JSON response." << UnknownFormat;
    QTest::newRow("not JSON") << QByteArray("<html>Gone</html>") << "Failed to parse JSON response." << UnknownFormat;
    QTest::newRow("top-level array") << QByteArray("[]") << "No JSON root object found." << UnknownResponse;
    QTest::newRow("empty object") << QByteArray("{}") << "No JSON root object found." << UnknownResponse;
    QTest::newRow("no data") << QByteArray(R"({"status_code":500,"status_txt":"RATE_LIMIT_EXCEEDED"})")
                             << "No JSON data object found." << UnknownResponse;
    QTest::newRow("data is an array") << QByteArray(R"({"data":[]})") << "JSON data field is not an object."
                                      << UnknownResponse;
    QTest::newRow("data is a string") << QByteArray(R"({"data":"https://bit.ly/x"})")
                                      << "JSON data field is not an object." << UnknownResponse;
    QTest::newRow("data is a number") << QByteArray(R"({"data":1})") << "JSON data field is not an object."
                                      << UnknownResponse;
    QTest::newRow("data is null") << QByteArray(R"({"data":null})") << "JSON data field is not an object."
                                  << UnknownResponse;
    // An empty object is treated like a value of the wrong type, so it stops here and does not
    // reach the check of the fields.
    QTest::newRow("data is empty") << QByteArray(R"({"data":{}})") << "JSON data field is not an object."
                                   << UnknownResponse;
    QTest::newRow("no long_url") << QByteArray(R"({"data":{"url":"https://bit.ly/abc"}})")
                                 << "JSON data object has unknown format." << UnknownResponse;
    QTest::newRow("url is a number") << QByteArray(R"({"data":{"long_url":"https://example.com/","url":5}})")
                                     << "JSON data object has unknown format." << UnknownResponse;
    // The empty string passes the check of the fields, being a string, and fails later as a link.
    // Hence the different warning and NotALink.
    QTest::newRow("empty url") << QByteArray(R"({"data":{"long_url":"https://example.com/","url":""}})")
                               << "Short link not acceptable:" << NotALink;
    QTest::newRow("url with a space") << QByteArray(
        R"({"data":{"long_url":"https://example.com/","url":"https://bit ly/"}})")
                                      << "Short link not acceptable:" << NotALink;
}

void TestBitlyShortenerService::failures()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    BitlyV3ShortenerService service(Token, Host);
    // This must come before the call, and the test fails if the warning does not appear. The text
    // is escaped because it contains dots, and anchored at the start only, so details logged after
    // it do not matter.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(warning)));
    const ShortenerResponse response = service.handleResponse(body);
    QVERIFY(!response.shortUrl.isValid());
    // isValid() is also false for a URL with a parse error that still holds some parts. This check
    // demands that nothing of a refused link is returned.
    QVERIFY(response.shortUrl.isEmpty());
    // Holds even for rows whose body has a good long_url: a reply is accepted whole or not at all.
    QVERIFY(response.longUrl.isEmpty());
    QCOMPARE(service.errorString(), error);
}

// Success does not clear the error text of an earlier failure on the same service. Callers must
// judge a reply by shortUrl, not by whether errorString() is empty.
void TestBitlyShortenerService::successKeepsEarlierErrorText()
{
    BitlyV3ShortenerService service(Token, Host);
    QTest::ignoreMessage(QtWarningMsg, "No JSON data object found.");
    const QByteArray failed = R"({"status_code":403})";
    QVERIFY(!service.handleResponse(failed).shortUrl.isValid());

    const ShortenerResponse response = service.handleResponse(GoodReply);
    QCOMPARE(response.shortUrl, QUrl(QStringLiteral("https://bit.ly/abc1234")));
    QCOMPARE(response.longUrl, QUrl(QStringLiteral("https://example.com/a")));
    QCOMPARE(service.errorString(), UnknownResponse);
}

void TestBitlyShortenerService::tokenIsRedacted()
{
    BitlyV3ShortenerService service(Token, Host);
    const QString url = service.createRequest(QUrl(QStringLiteral("https://example.com/"))).request.url().toString();
    const QString text = QStringLiteral("Error transferring %1 - server replied: Gone").arg(url);
    // Proves that the token is in the text to begin with; otherwise the check after redaction
    // would pass without testing anything.
    QVERIFY(text.contains(Token));
    const QString redacted = service.redacted(text);
    QVERIFY(!redacted.contains(Token));
    QVERIFY(redacted.contains(QStringLiteral("server replied: Gone")));
}

void TestBitlyShortenerService::tokenIsEncodedOnce_data()
{
    QTest::addColumn<QString>("token");
    for (const QString& token : OddTokens) {
        QTest::newRow(qPrintable(token)) << token;
    }
}

void TestBitlyShortenerService::tokenIsEncodedOnce()
{
    QFETCH(QString, token);
    BitlyV3ShortenerService service(token, Host);
    const QUrl url = service.createRequest(QUrl(QStringLiteral("https://example.com/?q=a%26b"))).request.url();
    // Cuts the query from the encoded bytes, since QUrl's decoded views could hide an escaping
    // error. Both toEncoded() calls give the same bytes, so the offset found in one fits the
    // other.
    const QByteArray query = url.toEncoded(QUrl::FullyEncoded).mid(url.toEncoded().indexOf('?') + 1);
    // The single "&" is the one between the two parameters. A token such as "x&y=z#w?v" would
    // raise the count if its own "&" went out unescaped.
    QCOMPARE(query.count('&'), 1);
    // Decoded once as a server does, "+" as a space: the token and the link exactly.
    QCOMPARE(ServiceTest::formValue(query, "access_token"), token.toUtf8());
    QCOMPARE(ServiceTest::formValue(query, "longUrl"), QByteArray("https://example.com/?q=a%26b"));
}

void TestBitlyShortenerService::tokenIsRedactedInEveryForm_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("form");

    for (const QString& token : OddTokens) {
        // Leaving the space unescaped lets the next line turn it into "+". A "+" in the token is
        // already "%2B" by then, so "a b+c" becomes "a+b%2Bc" and the two stay distinct.
        QByteArray form = QUrl::toPercentEncoding(token, " ");
        form.replace(' ', '+');
        // The token is passed as an argument and not as the format, because addRow() reads its
        // format like printf and some tokens contain "%".
        QTest::addRow("%s raw", qPrintable(token)) << token << token;
        QTest::addRow("%s percent-encoded", qPrintable(token))
            << token << QString::fromLatin1(QUrl::toPercentEncoding(token));
        // Escapes may be written with lower-case hex digits, as in "%2b". For the token ending in
        // "%2B" this also lowers the token's own letter, giving "%252b", and that has to be
        // redacted too.
        QTest::addRow("%s percent-encoded in lower case", qPrintable(token))
            << token << QString::fromLatin1(QUrl::toPercentEncoding(token)).toLower();
        QTest::addRow("%s form-encoded", qPrintable(token)) << token << QString::fromLatin1(form);
    }
}

void TestBitlyShortenerService::tokenIsRedactedInEveryForm()
{
    QFETCH(QString, token);
    QFETCH(QString, form);
    const BitlyV3ShortenerService service(token, Host);
    // Comparing the whole string shows that no tail of the token is left and that the text around
    // it is untouched.
    QCOMPARE(service.redacted(QStringLiteral("token: ") + form + QStringLiteral(" end")),
             QStringLiteral("token: <redacted> end"));
}

void TestBitlyShortenerService::tokenInPrintedRequestIsRedacted_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("format"); // how the request URL is printed

    // The position in this list is the value of the format column, so the order must match the
    // conditional in the test below.
    const QStringList formats = {"toString", "toDisplayString", "toEncoded", "query fully decoded"};
    for (const QString& token : OddTokens) {
        for (int format = 0; format < formats.size(); ++format) {
            QTest::addRow("%s %s", qPrintable(token), qPrintable(formats.at(format))) << token << format;
        }
    }
}

void TestBitlyShortenerService::tokenInPrintedRequestIsRedacted()
{
    QFETCH(QString, token);
    QFETCH(int, format);

    BitlyV3ShortenerService service(token, Host);
    const QUrl url = service.createRequest(QUrl(QStringLiteral("https://example.com/a"))).request.url();
    // QUrl's output functions differ in which escapes they decode. The last form is put together
    // by hand to show the query fully decoded, where a token such as "x&y=z#w?v" appears with its
    // bare delimiters.
    const QString printed = format == 0 ? url.toString()
        : format == 1                   ? url.toDisplayString()
        : format == 2                   ? QString::fromLatin1(url.toEncoded())
                      : url.toString(QUrl::RemoveQuery) + QLatin1Char('?') + url.query(QUrl::FullyDecoded);
    const QString text = service.redacted(QStringLiteral("Error transferring %1 - server replied: Gone").arg(printed));
    // Requires the marker to touch both "=" and "&", so a token containing "&" must not be
    // redacted just up to that character.
    QVERIFY2(text.contains(QStringLiteral("access_token=<redacted>&longUrl=")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral(" - server replied: Gone")));
}

void TestBitlyShortenerService::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shortUrl"); // empty: a failure
    QTest::addColumn<QString>("error");

    using namespace ServiceTest;
    // Errors of this kind arrive with HTTP status 200, so the rows below can be told from a
    // success by the body alone. The data field is an empty array here, not an object.
    const auto v3Error
        = [](const QByteArray& text) { return R"({"status_code":500,"status_txt":")" + text + R"(","data":[]})"; };
    QTest::newRow("shortened") << 200 << GoodReply << "https://bit.ly/abc1234" << QString();
    QTest::newRow("invalid login") << 200 << v3Error("INVALID_LOGIN") << ""
                                   << RefusedKey + SaidPrefix + "INVALID_LOGIN";
    QTest::newRow("missing token") << 200 << v3Error("MISSING_ARG_ACCESS_TOKEN") << ""
                                   << RefusedKey + SaidPrefix + "MISSING_ARG_ACCESS_TOKEN";
    QTest::newRow("rate limit") << 200 << v3Error("RATE_LIMIT_EXCEEDED") << ""
                                << "The shortening service's rate limit is reached; try again later." + SaidPrefix
            + "RATE_LIMIT_EXCEEDED";
    QTest::newRow("monthly limit") << 200 << v3Error("MONTHLY_LIMIT_EXCEEDED") << ""
                                   << "The shortening service's monthly limit is reached." + SaidPrefix
            + "MONTHLY_LIMIT_EXCEEDED";
    QTest::newRow("retired") << 410 << QByteArray("<html>Gone</html>") << ""
                             << "The shortening service failed (HTTP 410).";
    // With no body there is no service text to quote, so the message stands without SaidPrefix.
    QTest::newRow("forbidden") << 403 << QByteArray() << "" << RefusedKey;
    // The raw string needs the delimiter "x" because the script text contains a parenthesis
    // followed by a quote, which would end a plain raw literal.
    QTest::newRow("javascript link")
        << 200 << QByteArray(R"x({"data":{"long_url":"https://example.com/a","url":"javascript:alert(1)"}})x") << ""
        << NotALink;
}

// Checks handleReply(), which weighs the HTTP status as well as the body. A failure shows as an
// empty short URL, since an empty QUrl prints as an empty string.
void TestBitlyShortenerService::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shortUrl);
    QFETCH(QString, error);

    BitlyV3ShortenerService service(Token, Host);
    const ShortenerResponse response = service.handleReply(status, body);
    QCOMPARE(response.shortUrl.toString(), shortUrl);
    QCOMPARE(service.errorString(), error);
}

// The tests need no window system, so a core application is enough. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBitlyShortenerService)
#include "tst_bitlyshortenerservice.moc"
