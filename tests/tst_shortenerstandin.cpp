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
    void scriptModes_data();
    void scriptModes();

private:
    QNetworkReply*
    post(QNetworkAccessManager& manager, const QString& certificate, quint16 port, const QByteArray& body);
};

QNetworkReply* TestShortenerStandIn::post(QNetworkAccessManager& manager,
                                          const QString& certificate,
                                          quint16 port,
                                          const QByteArray& body)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten").arg(port)));
    request.setRawHeader("Authorization", "Bearer secret");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(certificate));
    request.setSslConfiguration(ssl);
    return manager.post(request, body);
}

void TestShortenerStandIn::scriptedThenServiceReplies()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("script.json"));
    const QString record = dir.filePath(QStringLiteral("requests.jsonl"));
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write("[{\"status\": 429, \"body\": \"{\\\"message\\\":\\\"MONTHLY_LIMIT_EXCEEDED\\\"}\"}]");
    scriptFile.close();

    QProcess standIn;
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
    QTRY_VERIFY_WITH_TIMEOUT(standIn.canReadLine(), 30000);
    const quint16 port = static_cast<quint16>(standIn.readLine().trimmed().toUInt());
    QVERIFY(port > 0);

    QNetworkAccessManager manager;
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    std::unique_ptr<QNetworkReply> first(post(manager, certificate, port, "{\"long_url\":\"https://example.com/1\"}"));
    QTRY_VERIFY(first->isFinished());
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 429);
    QCOMPARE(QJsonDocument::fromJson(first->readAll()).object().value(QStringLiteral("message")).toString(),
             QStringLiteral("MONTHLY_LIMIT_EXCEEDED"));

    std::unique_ptr<QNetworkReply> second(post(manager, certificate, port, "{\"long_url\":\"https://example.com/2\"}"));
    QTRY_VERIFY(second->isFinished());
    QCOMPARE(second->error(), QNetworkReply::NoError);
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    const QJsonObject created = QJsonDocument::fromJson(second->readAll()).object();
    QCOMPARE(created.value(QStringLiteral("long_url")).toString(), QStringLiteral("https://example.com/2"));
    QVERIFY(created.value(QStringLiteral("link")).toString().startsWith(QStringLiteral("https://bit.ly/")));

    standIn.terminate();
    QVERIFY(standIn.waitForFinished());

    QFile recordFile(record);
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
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
    QTest::newRow("trickle") << QByteArray(R"([{"mode": "trickle", "delay_ms": 20}])") << true << Mode::Trickle << 0;
    QTest::newRow("chunked") << QByteArray(R"([{"mode": "chunked"}])") << true << Mode::Chunked << 0;
    QTest::newRow("until-close") << QByteArray(R"([{"mode": "until-close"}])") << true << Mode::UntilClose << 0;
    QTest::newRow("truncate") << QByteArray(R"([{"mode": "truncate"}])") << true << Mode::Truncate << 0;
    QTest::newRow("body padded to a size")
        << QByteArray(R"([{"body": "{}", "body_size": 70000}])") << true << Mode::Answer << 70000;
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
    if (valid) {
        QCOMPARE(script->size(), 1);
        QCOMPARE(script->constFirst().mode, mode);
        QCOMPARE(script->constFirst().body.size(), bodySize);
        QVERIFY(script->constFirst().body.startsWith(bodySize > 0 ? "{}" : ""));
    }
}

QTEST_GUILESS_MAIN(TestShortenerStandIn)
#include "tst_shortenerstandin.moc"
