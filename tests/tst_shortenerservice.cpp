#include "ShortenerService.h"

#include <QtTest>

namespace {

// A service that takes whatever link the server sends, as a careless one would.
class CarelessService : public ShortenerService
{
public:
    CarelessService()
        : ShortenerService(QStringLiteral("secret-key"))
    { }

    ShortenerRequest createRequest(QUrl) override { return ShortenerRequest(); }
    QString name() const override { return QStringLiteral("careless"); }
    QString origin() const override { return QString(); }
    QStringList shortLinkHosts() const override { return {}; }
    ShortenerResponse handleResponse(QByteArray body) override
    {
        ShortenerResponse response;
        response.shortUrl = QUrl(QString::fromUtf8(body), QUrl::TolerantMode);
        return response;
    }
};

} // namespace

class TestShortenerService : public QObject
{
    Q_OBJECT

private slots:
    void acceptableLink_data();
    void acceptableLink();
    void handleReplyChecksEveryService_data();
    void handleReplyChecksEveryService();
};

void TestShortenerService::acceptableLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    const QString start = QStringLiteral("https://sho.rt/");
    QTest::newRow("https") << "https://sho.rt/abc" << true;
    QTest::newRow("http") << "http://sho.rt/abc" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://sho.rt/abc" << true;
    QTest::newRow("port, query and fragment") << "https://sho.rt:8443/a?b=c#d" << true;
    QTest::newRow("IPv6 host") << "https://[2001:db8::1]/a" << true;
    QTest::newRow("percent-encoded newline") << "https://sho.rt/a%0Ab" << true;
    QTest::newRow("2083 characters") << start + QString(2083 - start.size(), QLatin1Char('a')) << true;
    QTest::newRow("2084 characters") << start + QString(2084 - start.size(), QLatin1Char('a')) << false;
    QTest::newRow("3000 characters") << start + QString(3000 - start.size(), QLatin1Char('a')) << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://sho.rt/a" << false;
    QTest::newRow("no host") << "https:///abc" << false;
    QTest::newRow("no scheme") << "sho.rt/abc" << false;
    QTest::newRow("relative") << "/abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain words") << "Hello there" << false;
    QTest::newRow("newline") << "https://sho.rt/a\nrm -rf ~" << false;
    QTest::newRow("trailing newline") << "https://sho.rt/a\n" << false;
    QTest::newRow("leading space") << " https://sho.rt/a" << false;
    QTest::newRow("tab") << "https://sho.rt/a\tb" << false;
    QTest::newRow("NUL") << QStringLiteral("https://sho.rt/a") + QChar(0) + QStringLiteral("b") << false;
    QTest::newRow("escape") << QStringLiteral("https://sho.rt/a") + QChar(0x1b) + QStringLiteral("[2J") << false;
    QTest::newRow("right-to-left override")
        << QStringLiteral("https://sho.rt/") + QChar(0x202e) + QStringLiteral("fdp.exe") << false;
    QTest::newRow("no-break space") << QStringLiteral("https://sho.rt/a") + QChar(0xa0) << false;
}

void TestShortenerService::acceptableLink()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    QCOMPARE(ShortenerService::isAcceptableLink(text), acceptable);
}

void TestShortenerService::handleReplyChecksEveryService_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("link") << QByteArray("https://sho.rt/abc") << true;
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("data") << QByteArray("data:text/plain,hello") << false;
    QTest::newRow("relative") << QByteArray("abc") << false;
    QTest::newRow("3000 characters") << "https://sho.rt/" + QByteArray(2985, 'a') << false;
}

void TestShortenerService::handleReplyChecksEveryService()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, acceptable);

    CarelessService service;
    if (!acceptable) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Shortening service reply not used")));
    }
    const ShortenerResponse response = service.handleReply(200, body);
    QCOMPARE(response.shortUrl.isValid(), acceptable);
    QCOMPARE(service.errorString(),
             acceptable ? QString()
                        : QStringLiteral("The shortening service answered with something that is not a link."));
}

QTEST_GUILESS_MAIN(TestShortenerService)
#include "tst_shortenerservice.moc"
