// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the reply parser reads whatever a server, or anyone on the way, sends.
// Input: the first byte chooses where the rest is cut into reads; the rest is the connection's
// bytes. The same bytes fed whole, cut so and one at a time must give the same reply, within the
// parser's bounds.
#include "HttpReplyParser.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

// Small enough for the fuzzer to cross it often.
constexpr int MaxBody = 300;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void feedInPieces(HttpReplyParser& parser, const QByteArray& bytes, unsigned seed)
{
    int at = 0;
    while (at < bytes.size() && parser.state() == HttpReplyParser::State::Incomplete) {
        seed = seed * 1103515245u + 12345u;
        const int piece = static_cast<int>((seed >> 16) % 23u) + 1;
        parser.feed(bytes.mid(at, piece));
        at += piece;
    }
}

void checkBounds(const HttpReplyParser& parser)
{
    check(parser.body().size() <= MaxBody);
    if (parser.state() == HttpReplyParser::State::Incomplete) {
        // Waiting for the end of a line: no more than the longest line allowed is held.
        check(parser.leftover().size() <= HttpReplyParser::MaxHeadSize);
    }
    if (parser.state() == HttpReplyParser::State::Complete) {
        check(parser.status() >= 200 && parser.status() <= 999);
        check(parser.statusLine().startsWith("HTTP/1."));
    } else {
        check(!parser.keepAlive());
    }
}

void checkSame(const HttpReplyParser& a, const HttpReplyParser& b)
{
    check(a.state() == b.state());
    check(a.started() == b.started());
    if (a.state() == HttpReplyParser::State::Complete) {
        check(a.status() == b.status());
        check(a.statusLine() == b.statusLine());
        check(a.body() == b.body());
        check(a.keepAlive() == b.keepAlive());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const unsigned seed = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));

    HttpReplyParser whole(MaxBody);
    whole.feed(bytes);
    HttpReplyParser pieces(MaxBody);
    feedInPieces(pieces, bytes, seed);
    HttpReplyParser single(MaxBody);
    for (int i = 0; i < bytes.size() && single.state() == HttpReplyParser::State::Incomplete; ++i) {
        single.feed(bytes.mid(i, 1));
    }
    for (const HttpReplyParser* parser : {&whole, &pieces, &single}) {
        checkBounds(*parser);
    }
    checkSame(whole, pieces);
    checkSame(whole, single);

    // The connection ends after the bytes: the same verdict again.
    whole.finish();
    pieces.finish();
    single.finish();
    for (const HttpReplyParser* parser : {&whole, &pieces, &single}) {
        checkBounds(*parser);
    }
    checkSame(whole, pieces);
    checkSame(whole, single);
    return 0;
}
