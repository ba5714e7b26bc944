// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Replies as servers frame them, fed whole and one byte at a time: a reply may be cut anywhere
// between two reads of the connection.
#include "HttpReplyParser.h"

#include <QtTest>

// Checks which state the parser reaches for tables of HTTP replies, and what it reports beside the
// state: status, body, whether the connection may be kept, and bytes left over. QtTest first calls
// the function ending in _data to fill a table, then the function of the same name once per row,
// where QFETCH reads the columns back by name. The table-driven tests give one parser its input in
// a single read and a second parser small pieces, and expect the same state from both. Each input
// gets new parsers, so rows share no state. The macro lets the state be the type of a table
// column.
Q_DECLARE_METATYPE(HttpReplyParser::State)

class TestHttpReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void hostileRepliesGetOneVerdict_data();
    void hostileRepliesGetOneVerdict();
    void floodsAreRefusedAtTheirBound_data();
    void floodsAreRefusedAtTheirBound();
    void keepsBytesAfterTheReply();
};

void TestHttpReplyParser::parses_data()
{
    // Rows stream their values in the order of these columns and with exactly these types; a
    // mismatch shows up when the test runs, not when it is compiled. Rows that expect TooLarge do
    // not have their body compared, and rows that expect Malformed or NotHttp do not have their
    // status compared, as parses() shows.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the connection ends after the bytes
    QTest::addColumn<HttpReplyParser::State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keepAlive");

    using State = HttpReplyParser::State;
    // The fifth body byte completes the reply, with no close needed. Without a Connection header
    // an HTTP/1.1 connection may be kept.
    QTest::newRow("Content-Length") << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello") << false
                                    << State::Complete << 201 << QByteArray("hello") << true;
    QTest::newRow("header names in any case")
        << QByteArray("HTTP/1.1 200 OK\r\ncontent-LENGTH: 2\r\nCONNECTION: Close\r\n\r\nok") << false << State::Complete
        << 200 << QByteArray("ok") << false;
    // Chunk sizes are hexadecimal: A announces the 10 bytes of ", world!!!", which follow the 5 of
    // "hello". The extension after the semicolon and the trailer line must not end up in the body.
    QTest::newRow("chunks with an extension and a trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5;name=value\r\nhello\r\nA\r\n, world!!!\r\n0\r\nX-Trailer: 1\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("hello, world!!!") << true;
    // The first chunk is whole and already readable through body(), but without the zero-size
    // chunk the reply is not over. An unfinished reply also reports that the connection cannot be
    // kept.
    QTest::newRow("chunks not yet ended")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n") << false
        << State::Incomplete << 200 << QByteArray("hello") << false;
    QTest::newRow("chunks cut by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel") << true << State::Incomplete
        << 200 << QByteArray("hel") << false;
    // With neither a length nor chunks the close is the end mark, so finish() turns Incomplete
    // into Complete here. The next row feeds the same bytes without the close and stays
    // Incomplete.
    QTest::newRow("body ended by the close") << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"a\":1}") << true
                                             << State::Complete << 200 << QByteArray("{\"a\":1}") << false;
    QTest::newRow("body without a length, connection still open")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"a\":1}") << false << State::Incomplete << 200
        << QByteArray("{\"a\":1}") << false;
    QTest::newRow("Content-Length cut by the close")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello") << true << State::Incomplete << 200
        << QByteArray("hello") << false;
    // A 204 has no body by definition. If the parser treated it like a 200 without a length, it
    // would wait for the close.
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
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false << State::NotHttp << 0
                              << QByteArray() << false;
    QTest::newRow("status of two digits")
        << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false << State::Malformed << 0 << QByteArray() << false;
    QTest::newRow("negative Content-Length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false
                                             << State::Malformed << 200 << QByteArray() << false;
    QTest::newRow("chunk size not hexadecimal")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false << State::Malformed << 200
        << QByteArray() << false;
    // The limit itself is allowed: 16 bytes pass with the bound of 16 that parses() sets. The next
    // row announces 17 and is refused from the head alone, before a body byte has come.
    QTest::newRow("body at the limit") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n")
            + QByteArray(16, 'x') << false
                                       << State::Complete << 200 << QByteArray(16, 'x') << true;
    QTest::newRow("Content-Length beyond the limit") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n")
                                                     << false << State::TooLarge << 200 << QByteArray() << false;
    // The size 10 is hexadecimal, so the first chunk fills the 16 bytes exactly. The next size
    // line asks for one byte more and is refused before that byte arrives.
    QTest::newRow("chunks beyond the limit")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n") + QByteArray(16, 'x') + "\r\n1\r\n"
        << false << State::TooLarge << 200 << QByteArray(16, 'x') << false;
    QTest::newRow("body ended by the close beyond the limit")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + QByteArray(17, 'x') << false << State::TooLarge << 200
        << QByteArray() << false;
    QTest::newRow("Content-Length beside chunks: read by the chunks, connection not kept")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5\r\nhello\r\n0\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("hello") << false;
    QTest::newRow("the same Content-Length twice")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2, 2\r\n\r\nok") << false
        << State::Complete << 200 << QByteArray("ok") << true;
    QTest::newRow("Content-Encoding identity")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Length: 2\r\n\r\nok") << false
        << State::Complete << 200 << QByteArray("ok") << true;
    // The empty line that ends a head never comes, so the parser has to give up on the size alone.
    // The status line was whole, which is why 200 is still reported.
    QTest::newRow("head without end") << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(70000, 'x') << false
                                      << State::TooLarge << 200 << QByteArray() << false;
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
    // The second parser gets the same bytes in reads of one byte, which cuts the input at every
    // possible place: inside a line end, a chunk size or a header name.
    HttpReplyParser piecewise(16);
    whole.feed(bytes);
    for (const char byte : bytes) {
        // Feeding stops at the first state other than Incomplete, as a client would stop reading.
        // A verdict reached too early therefore stays and fails the comparison below.
        if (piecewise.feed(QByteArray(1, byte)) != HttpReplyParser::State::Incomplete) {
            break;
        }
    }
    for (HttpReplyParser* parser : {&whole, &piecewise}) {
        // finish() tells the parser that the connection has ended. It has to come after the last
        // byte, since for a body without a length it decides between Complete and Incomplete.
        if (closed) {
            parser->finish();
        }
        QCOMPARE(parser->state(), state);
        // Once a reply is refused as Malformed or NotHttp its status has no meaning, so it is left
        // out. For TooLarge it is still compared.
        if (state != HttpReplyParser::State::Malformed && state != HttpReplyParser::State::NotHttp) {
            QCOMPARE(parser->status(), status);
        }
        // How much of an oversized body was stored before the refusal may depend on how the bytes
        // were cut into reads, so it is not compared.
        if (state != HttpReplyParser::State::TooLarge) {
            QCOMPARE(parser->body(), body);
        }
        QCOMPARE(parser->keepAlive(), keepAlive);
        // Holds for refused input as well: one byte of anything counts as a started reply.
        QCOMPARE(parser->started(), true);
    }
}

void TestHttpReplyParser::hostileRepliesGetOneVerdict_data()
{
    // These rows have no column for a close: the verdict has to follow from the bytes alone,
    // without finish().
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<HttpReplyParser::State>("state");

    using State = HttpReplyParser::State;
    using Parser = HttpReplyParser;
    const QByteArray ok("HTTP/1.1 200 OK\r\n");
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray interim("HTTP/1.1 100 Continue\r\n\r\n");
    // A well-formed reply to put after interim ones. The rows at the bounds need it to reach
    // Complete, which shows that the parser went on reading normally up to there.
    const QByteArray final = ok + "Content-Length: 2\r\n\r\nok";
    // A chunk-size line of `size` bytes before its LF, CR included.
    const auto chunkLine = [](int size) { return "2;x=" + QByteArray(size - 5, 'e') + "\r\n"; };
    // A trailer section of `size` bytes, its final empty line included.
    const auto trailer = [](int size) { return "X: " + QByteArray(size - 7, 't') + "\r\n\r\n"; };
    const auto repeated = [](const QByteArray& unit, int times) {
        QByteArray bytes;
        for (int i = 0; i < times; ++i) {
            bytes += unit;
        }
        return bytes;
    };

    // The row at the bound and the one beyond it differ by a single byte of the extension. For a
    // size of 100 the helper writes 4 bytes of "2;x=", 95 of filler and the CR, and the LF comes
    // on top.
    QTest::newRow("chunk-size line at its bound") << chunked + chunkLine(Parser::MaxChunkLineSize) + "ok\r\n0\r\n\r\n"
                                                  << State::Complete;
    QTest::newRow("chunk-size line beyond its bound") << chunked + chunkLine(Parser::MaxChunkLineSize + 1)
            + "ok\r\n0\r\n\r\n" << State::Malformed;
    // The helper's fixed parts are 3 bytes of "X: " and 4 of line ends, so size - 7 bytes of
    // filler give the exact total. The "0" line before it belongs to the chunks and does not
    // count.
    QTest::newRow("trailer at its bound") << chunked + "0\r\n" + trailer(Parser::MaxTrailerSize) << State::Complete;
    QTest::newRow("trailer beyond its bound")
        << chunked + "0\r\n" + trailer(Parser::MaxTrailerSize + 1) << State::TooLarge;
    // The empty line that closes the trailer is not counted as one of its lines, otherwise this
    // row would be refused.
    QTest::newRow("trailer lines at their bound") << chunked + "0\r\n" + repeated("X: 1\r\n", Parser::MaxTrailerLines)
            + "\r\n" << State::Complete;
    QTest::newRow("trailer lines beyond their bound")
        << chunked + "0\r\n" + repeated("X: 1\r\n", Parser::MaxTrailerLines + 1) + "\r\n"
        << State::TooLarge;
    QTest::newRow("interim replies at their bound")
        << repeated(interim, Parser::MaxInterimReplies) + final << State::Complete;
    QTest::newRow("interim replies beyond their bound")
        << repeated(interim, Parser::MaxInterimReplies + 1) + final << State::Malformed;
    // Each head alone is within the bound, not all of them together.
    const QByteArray largeInterim
        = "HTTP/1.1 100 Continue\r\nX: " + QByteArray(Parser::MaxHeadSize / 2, 'h') + "\r\n\r\n";
    // One such head is 30 bytes longer than half the bound, so the second one crosses it. The
    // parser must add up the heads of interim replies rather than start from zero for each.
    QTest::newRow("heads together beyond the bound") << largeInterim + largeInterim + final << State::TooLarge;
    // The same line as a first reply gives NotHttp in parses_data(). After a valid interim reply
    // the peer has shown that it speaks HTTP, so the verdict is Malformed.
    QTest::newRow("interim reply that is not HTTP") << interim + "SSH-2.0-OpenSSH_9.2\r\n\r\n" << State::Malformed;
    // No LF ever comes, so a parser that waited for a whole first line would collect all of this.
    // It must judge the beginning.
    QTest::newRow("binary without a line end") << QByteArray(70000, '\x16') << State::NotHttp;
    QTest::newRow("two lengths") << ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nokk" << State::Malformed;
    QTest::newRow("two lengths in one header") << ok + "Content-Length: 2, 3\r\n\r\nokk" << State::Malformed;
    QTest::newRow("length with a sign") << ok + "Content-Length: +2\r\n\r\nok" << State::Malformed;
    // Twenty nines are about 10^20, above the 1.8 * 10^19 that an unsigned 64-bit number holds. A
    // conversion that wrapped round would yield some other length and read on.
    QTest::newRow("length beyond 64 bits") << ok + "Content-Length: 99999999999999999999\r\n\r\n" << State::Malformed;
    QTest::newRow("xchunked") << ok + "Transfer-Encoding: xchunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" << State::Malformed;
    QTest::newRow("chunked twice") << ok + "Transfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n" << State::Malformed;
    // The framing could be followed here, but the bytes inside would be compressed. That has its
    // own state, apart from Malformed.
    QTest::newRow("gzip, chunked") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"
                                   << State::Compressed;
    QTest::newRow("Content-Encoding gzip")
        << ok + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nok" << State::Compressed;
    QTest::newRow("chunk size with 0x") << chunked + "0x2\r\nok\r\n0\r\n\r\n" << State::Malformed;
    QTest::newRow("chunk size with +") << chunked + "+2\r\nok\r\n0\r\n\r\n" << State::Malformed;
    // Sixteen zeros after the 1 make 2^64, which would wrap round to 0 in 64 bits and pass for the
    // last chunk.
    QTest::newRow("chunk size beyond 64 bits") << chunked + "10000000000000000\r\n" << State::Malformed;
    QTest::newRow("chunk not ended by a line end") << chunked + "2\r\nokk\r\n0\r\n\r\n" << State::Malformed;
    // Whoever else reads these heads may take another name, another value, or another reply.
    QTest::newRow("space before a colon") << ok + "Content-Length : 5\r\n\r\nok" << State::Malformed;
    // The length says 5 but 2 bytes follow. A parser that took the header, or ignored it, would
    // stay Incomplete, so neither can be mistaken for the refusal.
    QTest::newRow("tab before a colon") << ok + "Content-Length\t: 5\r\n\r\nok" << State::Malformed;
    QTest::newRow("whitespace-led line after the status line")
        << ok + " Content-Length: 2\r\n\r\nok" << State::Malformed;
    QTest::newRow("tab-led line after an interim reply")
        << interim + ok + "\tContent-Length: 2\r\n\r\nok" << State::Malformed;
    // The counterpart of the two rows above: a line led by whitespace is accepted when there is a
    // header for it to continue. The length after it must still be read.
    QTest::newRow("folded line after a header")
        << ok + "X-Note: a\r\n b\r\nContent-Length: 2\r\n\r\nok" << State::Complete;
    // The explicit size 36 is needed because a QByteArray made from a plain literal would end at
    // the NUL. It must be changed together with the text; the same goes for the 38 below.
    QTest::newRow("NUL in a value") << ok + QByteArray("X-Note: a\0b\r\nContent-Length: 2\r\n\r\nok", 36)
                                    << State::Malformed;
    QTest::newRow("NUL in a folded line")
        << ok + QByteArray("X-Note: a\r\n \0\r\nContent-Length: 2\r\n\r\nok", 38) << State::Malformed;
}

// The whole input must give its verdict within a single feed(), whose return value is the state.
// The byte-wise parser must arrive at the same one and keep it after the loop.
void TestHttpReplyParser::hostileRepliesGetOneVerdict()
{
    QFETCH(QByteArray, bytes);
    QFETCH(HttpReplyParser::State, state);

    HttpReplyParser whole(16);
    QCOMPARE(whole.feed(bytes), state);
    HttpReplyParser piecewise(16);
    for (const char byte : bytes) {
        if (piecewise.feed(QByteArray(1, byte)) != HttpReplyParser::State::Incomplete) {
            break;
        }
    }
    QCOMPARE(piecewise.state(), state);
}

void TestHttpReplyParser::floodsAreRefusedAtTheirBound_data()
{
    // A flood is the start followed by the unit repeated. The bound is the number of units that
    // must still be accepted after the start.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("bound");
    QTest::addColumn<HttpReplyParser::State>("state");

    // The start is empty here because interim replies may come first on a connection. The trailer
    // row needs a chunked head and the zero-size chunk before its lines count as a trailer.
    QTest::newRow("interim replies") << QByteArray() << QByteArray("HTTP/1.1 100 Continue\r\n\r\n")
                                     << HttpReplyParser::MaxInterimReplies << HttpReplyParser::State::Malformed;
    QTest::newRow("trailer lines") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n")
                                   << QByteArray("X: 1\r\n") << HttpReplyParser::MaxTrailerLines
                                   << HttpReplyParser::State::TooLarge;
}

void TestHttpReplyParser::floodsAreRefusedAtTheirBound()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, unit);
    QFETCH(int, bound);
    QFETCH(HttpReplyParser::State, state);

    // A megabyte in one read.
    QByteArray flood = start;
    // The unit count far exceeds the bound: 25 bytes of interim reply fit into a megabyte more
    // than 41,000 times. The refusal has to come although everything is already in the parser's
    // hands.
    while (flood.size() < 1024 * 1024) {
        flood += unit;
    }
    // Neither flood carries a body, so this body bound plays no part; the refusal must come from
    // the bound on the units.
    HttpReplyParser whole(HttpReplyParser::MaxHeadSize);
    QCOMPARE(whole.feed(flood), state);

    // One unit per read: the first one past the bound is refused.
    HttpReplyParser piecewise(HttpReplyParser::MaxHeadSize);
    // For the interim row this feeds nothing at all, which must leave the parser Incomplete and
    // not count as an end.
    QCOMPARE(piecewise.feed(start), HttpReplyParser::State::Incomplete);
    for (int i = 0; i < bound; ++i) {
        QCOMPARE(piecewise.feed(unit), HttpReplyParser::State::Incomplete);
    }
    // Unit number bound + 1. Together with the loop this pins the limit from both sides: a bound
    // lower by one fails in the loop, a bound higher by one fails here.
    QCOMPARE(piecewise.feed(unit), state);
}

// Two bytes complete the body, and what came in the same read must neither lengthen it nor get
// lost.
void TestHttpReplyParser::keepsBytesAfterTheReply()
{
    HttpReplyParser parser(1024);
    QCOMPARE(parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1"), HttpReplyParser::State::Complete);
    QCOMPARE(parser.body(), QByteArray("ok"));
    // Not part of the reply: nothing asked for them, so the client drops such a connection.
    QCOMPARE(parser.leftover(), QByteArray("HTTP/1.1"));
}

// The parser works on bytes alone, with no event loop, so the tests run without an application
// object.
QTEST_APPLESS_MAIN(TestHttpReplyParser)
#include "tst_httpreplyparser.moc"
