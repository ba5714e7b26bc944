// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceCatalogue.h"
#include "ShortenerService.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// Tests the rules that ShortenerService applies for its subclasses: which links are acceptable,
// that handleReply() enforces this even if a subclass does not, that an echoed key stays out of
// log and error text, and that a key with a line break is refused. The first two need no real
// service and use the static check and CarelessService; the others create real ones through
// ServiceCatalogue. For leaks, keyPieces() cuts the key and its Base64 forms into short pieces and
// leakedPiece() looks for them in the captured texts.
const QString Key = QStringLiteral("Kq7Zp2Wx9Vm4Tr8Ys3Un6Lb");

// Every piece of six characters of the key, in each form a server may echo it in.
QStringList keyPieces()
{
    QStringList forms{Key};
    const QByteArray utf8 = Key.toUtf8();
    // The two alphabets differ only in the characters for 62 and 63. Padding is left out because
    // it carries nothing of the key.
    for (const QByteArray::Base64Options encoding : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        forms << QString::fromLatin1(utf8.toBase64(encoding | QByteArray::OmitTrailingEquals));
    }
    QStringList pieces;
    for (const QString& form : forms) {
        // Slides a window of six over the form. The key has 23 characters and gives 18 pieces,
        // each Base64 form has 31 and gives 26, so there are 70 in total. A form shorter than six
        // would give none.
        for (int i = 0; i + 6 <= form.size(); ++i) {
            pieces << form.mid(i, 6);
        }
    }
    return pieces;
}

// Returns the first piece found together with the text around it, ready to serve as the failure
// message, or an empty string if there is none. Case is ignored so that a lower-cased copy of the
// key is found too.
QString leakedPiece(const QStringList& texts)
{
    for (const QString& text : texts) {
        for (const QString& piece : keyPieces()) {
            if (text.contains(piece, Qt::CaseInsensitive)) {
                return piece + QStringLiteral(" in: ") + text;
            }
        }
    }
    return QString();
}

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
        // Tolerant parsing yields a valid QUrl even for "javascript:alert(1)" or "abc", so a
        // refusal in the test must come from handleReply() and not from this class.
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
    void echoedKeyIsMasked_data();
    void echoedKeyIsMasked();
    void keyWithLineBreakIsRefused_data();
    void keyWithLineBreakIsRefused();
};

// The rows hold text, not QUrl objects, because parsing could already encode or drop the
// characters that the check has to see.
void TestShortenerService::acceptableLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    // These 15 characters are subtracted in the length rows, so that the number in the row's name
    // is the length of the whole link.
    const QString start = QStringLiteral("https://sho.rt/");
    QTest::newRow("https") << "https://sho.rt/abc" << true;
    QTest::newRow("http") << "http://sho.rt/abc" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://sho.rt/abc" << true;
    QTest::newRow("port, query and fragment") << "https://sho.rt:8443/a?b=c#d" << true;
    QTest::newRow("IPv6 host") << "https://[2001:db8::1]/a" << true;
    // The text contains the three harmless characters "%0A", not a line break, and so passes,
    // unlike the row "newline".
    QTest::newRow("percent-encoded newline") << "https://sho.rt/a%0Ab" << true;
    // The limit is inclusive: 15 + 2068 = 2083 characters pass, and one more is refused.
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
    // Put together from parts, since a plain C string would end at the NUL and the row would test
    // an ordinary link.
    QTest::newRow("NUL") << QStringLiteral("https://sho.rt/a") + QChar(0) + QStringLiteral("b") << false;
    QTest::newRow("escape") << QStringLiteral("https://sho.rt/a") + QChar(0x1b) + QStringLiteral("[2J") << false;
    // The character U+202E reverses the display of what follows, so that "fdp.exe" would look like
    // "exe.pdf".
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
    // 15 + 2985 = 3000 characters, beyond the limit.
    QTest::newRow("3000 characters") << "https://sho.rt/" + QByteArray(2985, 'a') << false;
}

void TestShortenerService::handleReplyChecksEveryService()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, acceptable);

    CarelessService service;
    if (!acceptable) {
        // Announces the warning before the call that logs it. Qt Test fails a test whose announced
        // message does not come, so this also proves that the refusal is logged, and it must not
        // be done for acceptable rows.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Shortening service reply not used")));
    }
    const ShortenerResponse response = service.handleReply(200, body);
    // The subclass did fill in a link, so an invalid one here shows that handleReply() has cleared
    // it.
    QCOMPARE(response.shortUrl.isValid(), acceptable);
    QCOMPARE(service.errorString(),
             acceptable ? QString()
                        : QStringLiteral("The shortening service answered with something that is not a link."));
}

// The filler lengths matter. With 500 bytes before it, the key starts inside the first 512
// characters and ends outside, leaving 12 of its 23 characters before the cut. If the text were
// cut first and masked afterwards, that remainder would no longer match the key and would stay
// readable. The key therefore has to be masked before the text is shortened.
void TestShortenerService::echoedKeyIsMasked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    const QByteArray key = Key.toUtf8();
    const QByteArray base64 = key.toBase64();
    const QByteArray base64Url = key.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The log shows the first 512 characters of a reply it does not use.
    QTest::newRow("across the cut of the logged body") << "kutt" << 500 << QByteArray(500, 'x') + key;
    // 505 bytes of filler leave 7 characters of the Base64 form before the cut, just enough to
    // contain a piece of six.
    QTest::newRow("base64 across the cut of the logged body") << "kutt" << 500 << QByteArray(505, 'x') + base64;
    QTest::newRow("base64") << "kutt" << 500 << "{\"error\": \"token " + base64 + " refused\"}";
    QTest::newRow("base64url without padding") << "kutt" << 500 << "{\"error\": \"token " + base64Url + " refused\"}";
    QTest::newRow("base64 in the detail") << "shlink" << 400 << "{\"detail\": \"token " + base64 + "\"}";
    // The log shows the first 200 characters of a short link it does not take.
    QTest::newRow("across the cut of the logged link")
        << "shlink" << 200 << "{\"shortUrl\": \"https://s.test/ " + QByteArray(180, 'a') + key + "\"}";
    // The card shows the first 200 characters of the service's words, without markup.
    QTest::newRow("across the cut of the detail")
        << "shlink" << 400 << "{\"detail\": \"" + QByteArray(180, 'a') + " " + key + "\"}";
}

// No piece of the key reaches the log or the error text, whatever the reply does with it.
void TestShortenerService::echoedKeyIsMasked()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const std::unique_ptr<ShortenerService> service
        = ServiceCatalogue::create({kind, QStringLiteral("https://127.0.0.1:1"), QString(), Key});
    // Must exist before handleReply() runs, so that the lines logged by it are captured.
    const LogCapture log;
    const ShortenerResponse response = service->handleReply(status, body);
    QVERIFY(!response.shortUrl.isValid());
    // The search for leaks would also succeed on empty texts. This check and the next make sure
    // that there is an error text and a log line to search.
    QVERIFY(!service->errorString().isEmpty());
    QVERIFY(!LogCapture::lines().isEmpty());
    const QString leaked = leakedPiece(LogCapture::lines() << service->errorString());
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked));
}

void TestShortenerService::keyWithLineBreakIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    // The rows come from the catalogue, so a new kind of service that needs a key is tested
    // without a change here.
    for (const QString& kind : ServiceCatalogue::kinds()) {
        if (ServiceCatalogue::needsKey(kind)) {
            QTest::newRow(qPrintable(kind)) << kind;
        }
    }
}

// A key pasted with the end of its line is named as such, and nothing is sent.
void TestShortenerService::keyWithLineBreakIsRefused()
{
    QFETCH(QString, kind);
    // The server address is a usable one for kinds that want it, which leaves the line break as
    // the thing to complain about.
    const std::unique_ptr<ShortenerService> service
        = ServiceCatalogue::create({kind, QStringLiteral("https://127.0.0.1:1"), QString(), Key + QLatin1Char('\n')});
    const ShortenerRequest request = service->createRequest(QUrl(QStringLiteral("https://example.com/a")));
    // An invalid address means that there is no request to send. The break must not get that far,
    // as it would end the header line that carries the key.
    QVERIFY(!request.request.url().isValid());
    QCOMPARE(service->errorString(),
             QStringLiteral("The access key contains a line break. Enter it again in Settings."));
}

QTEST_GUILESS_MAIN(TestShortenerService)
#include "tst_shortenerservice.moc"
