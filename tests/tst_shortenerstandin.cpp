// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The standalone stand-in program for the shortening service, as the end-to-end tests start it.
#include "ShortenerStandIn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QtTest>

Q_DECLARE_METATYPE(ShortenerStandIn::Mode)

class TestShortenerStandIn : public QObject
{
    Q_OBJECT

private slots:
    void scriptedThenServiceReplies();
    void servicesAnswer_data();
    void servicesAnswer();
    void linkSentTwice_data();
    void linkSentTwice();
    void scriptModes_data();
    void scriptModes();

private:
    // The reply comes back unfinished, and the caller deletes it.
    QNetworkReply*
    post(QNetworkAccessManager& manager, const QString& certificate, quint16 port, const QByteArray& body);
};

QNetworkReply* TestShortenerStandIn::post(QNetworkAccessManager& manager,
                                          const QString& certificate,
                                          quint16 port,
                                          const QByteArray& body)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten").arg(port)));
    // Has to equal the --token given to the process; the end of the test looks for this same value
    // in the record.
    request.setRawHeader("Authorization", "Bearer secret");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // sslConfiguration() returns a copy, so the change takes effect through setSslConfiguration()
    // below. setCaCertificates() replaces the whole list, which leaves the generated certificate
    // as the one trusted root. A file that does not exist yet gives an empty list and a failed
    // handshake, so the process must have written it before post() is called.
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(certificate));
    request.setSslConfiguration(ssl);
    return manager.post(request, body);
}

// The script holds one entry and two requests are sent: the first uses the entry up and gets its
// 429, the second finds the script empty and gets the answer the service itself would give, a 201
// that repeats the long link.
void TestShortenerStandIn::scriptedThenServiceReplies()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("script.json"));
    const QString record = dir.filePath(QStringLiteral("requests.jsonl"));
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    // The body is JSON inside a JSON string, hence the double escaping: the file reads "body":
    // "{\"message\":\"MONTHLY_LIMIT_EXCEEDED\"}", and parsing the script once turns that into the
    // object the client receives.
    scriptFile.write("[{\"status\": 429, \"body\": \"{\\\"message\\\":\\\"MONTHLY_LIMIT_EXCEEDED\\\"}\"}]");
    // Closing flushes the buffered text; the process started next would otherwise find an empty
    // file.
    scriptFile.close();

    QProcess standIn;
    // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
    standIn.start(QStringLiteral(CORVALA_STANDIN_EXE),
                  {QStringLiteral("--make-cert"),
                   dir.path(),
                   QStringLiteral("--script"),
                   script,
                   QStringLiteral("--token"),
                   QStringLiteral("secret"),
                   QStringLiteral("--record"),
                   record});
    QVERIFY(standIn.waitForStarted());
    // The process prints its port as a line on standard output. Waiting for a complete line keeps
    // readLine() from returning half a number.
    QTRY_VERIFY_WITH_TIMEOUT(standIn.canReadLine(), 30000);
    // toUInt() gives 0 for text that is not a number, so the check below also catches an
    // unexpected first line.
    const quint16 port = static_cast<quint16>(standIn.readLine().trimmed().toUInt());
    QVERIFY(port > 0);

    // Declared before the replies and so destroyed after them. The manager is the parent of its
    // replies, and in the other order both it and the unique_ptr would delete the same object.
    QNetworkAccessManager manager;
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    std::unique_ptr<QNetworkReply> first(post(manager, certificate, port, "{\"long_url\":\"https://example.com/1\"}"));
    QTRY_VERIFY(first->isFinished());
    // A 4xx status sets an error on the reply, but the status attribute and the body can still be
    // read.
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 429);
    QCOMPARE(QJsonDocument::fromJson(first->readAll()).object().value(QStringLiteral("message")).toString(),
             QStringLiteral("MONTHLY_LIMIT_EXCEEDED"));

    std::unique_ptr<QNetworkReply> second(post(manager, certificate, port, "{\"long_url\":\"https://example.com/2\"}"));
    QTRY_VERIFY(second->isFinished());
    QCOMPARE(second->error(), QNetworkReply::NoError);
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    // readAll() empties the reply, so the parsed object is kept for both checks.
    const QJsonObject created = QJsonDocument::fromJson(second->readAll()).object();
    QCOMPARE(created.value(QStringLiteral("long_url")).toString(), QStringLiteral("https://example.com/2"));
    QVERIFY(created.value(QStringLiteral("link")).toString().startsWith(QStringLiteral("https://bit.ly/")));

    // The record is read after the process has ended, when no more lines can be on their way to
    // it.
    standIn.terminate();
    QVERIFY(standIn.waitForFinished());

    QFile recordFile(record);
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
    // Without trimmed() the newline after the last record would make split() return a third, empty
    // element.
    const QList<QByteArray> lines = recordFile.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QJsonObject recorded = QJsonDocument::fromJson(lines.at(1)).object();
    QCOMPARE(recorded.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(recorded.value(QStringLiteral("path")).toString(), QStringLiteral("/v4/shorten"));
    QCOMPARE(recorded.value(QStringLiteral("headers")).toObject().value(QStringLiteral("authorization")).toString(),
             QStringLiteral("Bearer secret"));
    QCOMPARE(recorded.value(QStringLiteral("body")).toString(),
             QStringLiteral("{\"long_url\":\"https://example.com/2\"}"));
}

namespace {

// Builds a request as if it had been parsed from the wire. The target is cut at its first question
// mark, so "/create.php?format=json" becomes the path "/create.php" and the query "format=json";
// without one the query is empty. Nothing is percent-decoded here, which leaves that to the code
// under test. The rows write header names in lower case.
ShortenerStandIn::Request request(const QByteArray& method,
                                  const QByteArray& target,
                                  const QByteArray& body,
                                  const QMap<QByteArray, QByteArray>& headers = {})
{
    ShortenerStandIn::Request request;
    request.method = method;
    const int question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers = headers;
    request.body = body;
    return request;
}

} // namespace

// Lets a whole request travel in a test table column. The macro specialises a template of the
// global namespace, so it has to stay outside the unnamed namespace above.
Q_DECLARE_METATYPE(ShortenerStandIn::Request)

void TestShortenerStandIn::servicesAnswer_data()
{
    QTest::addColumn<ShortenerStandIn::Request>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field"); // a field of the JSON answer
    QTest::addColumn<QString>("value");

    const QByteArray link = "https%3A%2F%2Fexample.com%2F%3Fq%3Da%252Bb";
    QTest::newRow("Bitly v3") << request("GET", "/v3/shorten?access_token=key&longUrl=" + link, {}) << 200
                              << "status_txt"
                              << "OK";
    // This API reports a refusal in the body of an HTTP 200, so the status column alone could not
    // tell this row from the one above.
    QTest::newRow("Bitly v3 wrong token")
        << request("GET", "/v3/shorten?access_token=other&longUrl=" + link, {}) << 200 << "status_txt"
        << "INVALID_LOGIN";
    QTest::newRow("Bitly v4 wrong token")
        << request("POST", "/v4/shorten", R"({"long_url":"https://example.com/"})", {{"authorization", "Bearer x"}})
        << 403 << "message"
        << "FORBIDDEN";
    QTest::newRow("Shlink") << request("POST",
                                       "/rest/v3/short-urls",
                                       R"({"longUrl":"https://example.com/","findIfExists":true})",
                                       {{"x-api-key", "key"}})
                            << 200 << "longUrl"
                            << "https://example.com/";
    QTest::newRow("Shlink under a prefix")
        << request("POST", "/s/rest/v3/short-urls", R"({"longUrl":"https://example.com/"})", {{"x-api-key", "key"}})
        << 200 << "longUrl"
        << "https://example.com/";
    QTest::newRow("Shlink wrong key") << request(
        "POST", "/rest/v3/short-urls", R"({"longUrl":"https://example.com/"})", {{"x-api-key", "nope"}})
                                      << 401 << "type"
                                      << "https://shlink.io/api/error/invalid-api-key";
    // The key is right, so the 400 can come from the missing link alone.
    QTest::newRow("Shlink without a link")
        << request("POST", "/rest/v3/short-urls", "{}", {{"x-api-key", "key"}}) << 400 << "title"
        << "Invalid data";
    QTest::newRow("YOURLS") << request(
        "POST", "/yourls-api.php", "action=shorturl&url=" + link + "&format=json&signature=key")
                            << 200 << "status"
                            << "success";
    // The same request as the row above, this time checked on a text that contains the decoded
    // link: %2B must survive in it.
    QTest::newRow("YOURLS decodes the form once")
        << request("POST", "/yourls-api.php", "action=shorturl&url=" + link + "&format=json&signature=key") << 200
        << "message"
        << "https://example.com/?q=a%2Bb added to database";
    // k%20ey decodes to "k ey", which does not match the expected "key".
    QTest::newRow("YOURLS wrong signature")
        << request("POST", "/yourls-api.php", "action=shorturl&url=" + link + "&signature=k%20ey") << 403 << "message"
        << "Please log in";
    QTest::newRow("YOURLS without a link")
        << request("POST", "/yourls-api.php", "action=shorturl&signature=key") << 400 << "code"
        << "error:nourl";
    QTest::newRow("Kutt") << request(
        "POST", "/api/v2/links", R"({"target":"https://example.com/","reuse":true})", {{"x-api-key", "key"}})
                          << 201 << "target"
                          << "https://example.com/";
    // No x-api-key header at all: while a token is expected, a missing key is refused like a wrong
    // one.
    QTest::newRow("Kutt wrong key") << request("POST", "/api/v2/links", R"({"target":"https://example.com/"})") << 401
                                    << "error"
                                    << "Unauthorized.";
    // The code is made from the long link as it arrived, decoded once.
    const QString code = QString::fromLatin1(
        QCryptographicHash::hash("https://example.com/?q=a%2Bb", QCryptographicHash::Sha1).toHex().left(7));
    // servicesAnswer() sets an expected token for this row too, yet the request carries none and
    // still gets its link.
    QTest::newRow("is.gd needs no key") << request("GET", "/create.php?format=json&url=" + link, {}) << 200
                                        << "shorturl"
                                        << "https://is.gd/" + code;
    QTest::newRow("is.gd without a link") << request("GET", "/create.php?format=json", {}) << 200 << "errormessage"
                                          << "Please specify a URL to shorten.";
    QTest::newRow("unknown path") << request("GET", "/shorten", {}) << 404 << "message"
                                  << "NOT_FOUND";
}

void TestShortenerStandIn::servicesAnswer()
{
    // From here on the name means the fetched value and hides the helper function request().
    QFETCH(ShortenerStandIn::Request, request);
    QFETCH(int, status);
    QFETCH(QString, field);
    QFETCH(QString, value);

    ShortenerStandIn standIn;
    standIn.setExpectedToken("key");
    const ShortenerStandIn::Reply reply = standIn.serviceReply(request);
    QCOMPARE(reply.status, status);
    QCOMPARE(QJsonDocument::fromJson(reply.body).object().value(field).toString(), value);
}

void TestShortenerStandIn::linkSentTwice_data()
{
    QTest::addColumn<ShortenerStandIn::Request>("request");
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<QString>("linkField");

    // The second answer is an HTTP error whose body still holds the short link, so a client cannot
    // stop at the status.
    QTest::newRow("YOURLS: HTTP 400 with the link")
        << request("POST", "/yourls-api.php", "action=shorturl&url=https%3A%2F%2Fexample.com%2F&format=json") << 200
        << 400 << "shorturl";
    QTest::newRow("Kutt: 200 in place of 201")
        << request("POST", "/api/v2/links", R"({"target":"https://example.com/","reuse":true})") << 201 << 200
        << "link";
}

void TestShortenerStandIn::linkSentTwice()
{
    QFETCH(ShortenerStandIn::Request, request);
    QFETCH(int, firstStatus);
    QFETCH(int, secondStatus);
    QFETCH(QString, linkField);

    // One instance takes both requests, since the memory of the first link lives in it. No
    // expected token is set, and the rows, which carry no key, are answered all the same.
    ShortenerStandIn standIn;
    const ShortenerStandIn::Reply first = standIn.serviceReply(request);
    const ShortenerStandIn::Reply second = standIn.serviceReply(request);
    QCOMPARE(first.status, firstStatus);
    QCOMPARE(second.status, secondStatus);
    const QString link = QJsonDocument::fromJson(first.body).object().value(linkField).toString();
    // Guards the comparison below: if the field were missing from both answers, two empty strings
    // would compare equal.
    QVERIFY(link.startsWith(QStringLiteral("https://")));
    QCOMPARE(QJsonDocument::fromJson(second.body).object().value(linkField).toString(), link);
}

void TestShortenerStandIn::scriptModes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<ShortenerStandIn::Mode>("mode");
    QTest::addColumn<int>("bodySize");

    using Mode = ShortenerStandIn::Mode;
    QTest::newRow("answer by default") << QByteArray(R"([{"body": "{}"}])") << true << Mode::Answer << 2;
    QTest::newRow("no-answer") << QByteArray(R"([{"mode": "no-answer"}])") << true << Mode::NoAnswer << 0;
    QTest::newRow("drop") << QByteArray(R"([{"mode": "drop"}])") << true << Mode::Drop << 0;
    // The delay is merely accepted here; scriptModes() does not look at its value.
    QTest::newRow("trickle") << QByteArray(R"([{"mode": "trickle", "delay_ms": 20}])") << true << Mode::Trickle << 0;
    QTest::newRow("chunked") << QByteArray(R"([{"mode": "chunked"}])") << true << Mode::Chunked << 0;
    QTest::newRow("until-close") << QByteArray(R"([{"mode": "until-close"}])") << true << Mode::UntilClose << 0;
    QTest::newRow("truncate") << QByteArray(R"([{"mode": "truncate"}])") << true << Mode::Truncate << 0;
    // The text is 2 bytes long and must grow to 70000 while still starting with "{}".
    QTest::newRow("body padded to a size")
        << QByteArray(R"([{"body": "{}", "body_size": 70000}])") << true << Mode::Answer << 70000;
    // An unknown mode makes parseScript() refuse the script instead of falling back to Answer. The
    // last two columns are fillers that go unread when valid is false.
    QTest::newRow("unknown mode") << QByteArray(R"([{"mode": "huge"}])") << false << Mode::Answer << 0;
}

void TestShortenerStandIn::scriptModes()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(ShortenerStandIn::Mode, mode);
    QFETCH(int, bodySize);

    const auto script = ShortenerStandIn::parseScript(json);
    QCOMPARE(script.has_value(), valid);
    // An empty optional must not be dereferenced, so the refused script stops at the check above.
    if (valid) {
        QCOMPARE(script->size(), 1);
        QCOMPARE(script->constFirst().mode, mode);
        QCOMPARE(script->constFirst().body.size(), bodySize);
        QVERIFY(script->constFirst().body.startsWith(bodySize > 0 ? "{}" : ""));
    }
}

QTEST_GUILESS_MAIN(TestShortenerStandIn)
#include "tst_shortenerstandin.moc"
