// Replies as servers frame them, fed whole and one byte at a time: a reply may be cut anywhere
// between two reads of the connection.
#include "net/HttpReplyParser.h"

#include <QtTest>

Q_DECLARE_METATYPE(HttpReplyParser::State)

class TestHttpReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void keepsBytesAfterTheReply();
};

void TestHttpReplyParser::parses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the connection ends after the bytes
    QTest::addColumn<HttpReplyParser::State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keepAlive");

    using State = HttpReplyParser::State;
    QTest::newRow("Content-Length") << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello") << false
                                    << State::Complete << 201 << QByteArray("hello") << true;
    QTest::newRow("header names in any case")
        << QByteArray("HTTP/1.1 200 OK\r\ncontent-LENGTH: 2\r\nCONNECTION: Close\r\n\r\nok") << false << State::Complete
        << 200 << QByteArray("ok") << false;
    QTest::newRow("chunks with an extension and a trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5;name=value\r\nhello\r\nA\r\n, world!!!\r\n0\r\nX-Trailer: 1\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("hello, world!!!") << true;
    QTest::newRow("chunks not yet ended")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n") << false
        << State::Incomplete << 200 << QByteArray("hello") << false;
    QTest::newRow("chunks cut by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel") << true << State::Incomplete
        << 200 << QByteArray("hel") << false;
    QTest::newRow("body ended by the close") << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"a\":1}") << true
                                             << State::Complete << 200 << QByteArray("{\"a\":1}") << false;
    QTest::newRow("body without a length, connection still open")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"a\":1}") << false << State::Incomplete << 200
        << QByteArray("{\"a\":1}") << false;
    QTest::newRow("Content-Length cut by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello") << true << State::Incomplete << 200
        << QByteArray("hello") << false;
    QTest::newRow("no body after 204") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << State::Complete
                                       << 204 << QByteArray() << true;
    QTest::newRow("interim 100 Continue before the reply")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\n\r\nno") << false
        << State::Complete << 403 << QByteArray("no") << true;
    QTest::newRow("bare LF line ends") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false
                                       << State::Complete << 200 << QByteArray("ok") << true;
    QTest::newRow("HTTP/1.0 closes unless told otherwise")
        << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok") << false << State::Complete << 200
        << QByteArray("ok") << false;
    QTest::newRow("HTTP/1.0 with keep-alive")
        << QByteArray("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok") << false
        << State::Complete << 200 << QByteArray("ok") << true;
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false << State::Malformed << 0
                              << QByteArray() << false;
    QTest::newRow("status of two digits")
        << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false << State::Malformed << 0 << QByteArray() << false;
    QTest::newRow("negative Content-Length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false
                                             << State::Malformed << 200 << QByteArray() << false;
    QTest::newRow("chunk size not hexadecimal")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false << State::Malformed << 200
        << QByteArray() << false;
    QTest::newRow("body at the limit") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n")
            + QByteArray(16, 'x') << false
                                       << State::Complete << 200 << QByteArray(16, 'x') << true;
    QTest::newRow("Content-Length beyond the limit") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n")
                                                     << false << State::TooLarge << 200 << QByteArray() << false;
    QTest::newRow("chunks beyond the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n") + QByteArray(16, 'x') + "\r\n1\r\n"
        << false << State::TooLarge << 200 << QByteArray(16, 'x') << false;
    QTest::newRow("body ended by the close beyond the limit")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + QByteArray(17, 'x') << false << State::TooLarge << 200
        << QByteArray() << false;
    QTest::newRow("head without end") << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(70000, 'x') << false
                                      << State::TooLarge << 0 << QByteArray() << false;
}

void TestHttpReplyParser::parses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(HttpReplyParser::State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keepAlive);

    // A body bound of 16 bytes stands for the client's 64 KiB.
    HttpReplyParser whole(16);
    HttpReplyParser piecewise(16);
    whole.feed(bytes);
    for (const char byte : bytes) {
        if (piecewise.feed(QByteArray(1, byte)) != HttpReplyParser::State::Incomplete) {
            break;
        }
    }
    for (HttpReplyParser* parser : {&whole, &piecewise}) {
        if (closed) {
            parser->finish();
        }
        QCOMPARE(parser->state(), state);
        if (state != HttpReplyParser::State::Malformed) {
            QCOMPARE(parser->status(), status);
        }
        if (state != HttpReplyParser::State::TooLarge) {
            QCOMPARE(parser->body(), body);
        }
        QCOMPARE(parser->keepAlive(), keepAlive);
        QCOMPARE(parser->started(), true);
    }
}

void TestHttpReplyParser::keepsBytesAfterTheReply()
{
    HttpReplyParser parser(1024);
    QCOMPARE(parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1"), HttpReplyParser::State::Complete);
    QCOMPARE(parser.body(), QByteArray("ok"));
    // Not part of the reply: nothing asked for them, so the client drops such a connection.
    QCOMPARE(parser.leftover(), QByteArray("HTTP/1.1"));
}

QTEST_APPLESS_MAIN(TestHttpReplyParser)
#include "tst_httpreplyparser.moc"
