// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Reads one HTTP/1.1 reply from the bytes of a connection as they arrive: the status line, the
// headers, and a body framed by Content-Length, by chunks or by the end of the connection. Every
// part is bounded, and the verdict is the same however the bytes are cut into reads; each byte is
// looked at a bounded number of times, so a flood costs no more than its length.
class HttpReplyParser
{
public:
    enum class State {
        Incomplete, // more bytes are needed
        Complete,
        TooLarge,
        Malformed, // an HTTP reply, but one that cannot be read safely
        NotHttp, // the bytes do not start an HTTP/1.x reply
        Compressed, // a content or transfer coding other than chunked: nothing asked for one
    };

    // The heads of one reply, interim ones ("100 Continue") included.
    static constexpr int MaxHeadSize = 64 * 1024;
    // Interim replies before the final one; a server sends one or two.
    static constexpr int MaxInterimReplies = 8;
    // One chunk-size line, extensions included, without its LF.
    static constexpr int MaxChunkLineSize = 1024;
    // The trailer section after the last chunk, its final empty line included.
    static constexpr int MaxTrailerSize = 8 * 1024;
    static constexpr int MaxTrailerLines = 64;

    explicit HttpReplyParser(int maxBodySize);

    // Takes the next bytes of the connection; bytes after a complete reply are kept in leftover().
    State feed(const QByteArray& data);
    // The connection has ended: completes a body that is ended by the close.
    State finish();

    State state() const { return m_state; }
    // True once any byte of the reply has arrived.
    bool started() const { return m_started; }
    int status() const { return m_status; }
    QByteArray statusLine() const { return m_statusLine; }
    QByteArray body() const { return m_body; }
    // The value of the first header of that name (case-insensitive), empty when there is none.
    QByteArray header(const QByteArray& name) const;
    // The headers of the final reply, in their order.
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return m_headers; }
    // True when the connection may carry another request after this reply.
    bool keepAlive() const;
    const QByteArray& leftover() const { return m_buffer; }

private:
    enum class Framing { Length, Chunked, UntilClose };
    enum class Step { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
    enum class Line { Taken, NeedMore, TooLong };

    void parse();
    // Each step reads what it can; true when the next step may go on at once.
    bool readStatusLine();
    bool readHeaderLine();
    bool endHead();
    bool readChunkSize();
    bool readTrailerLine();
    // Takes the next line, CR LF or a bare LF, of at most `limit` bytes before its LF.
    Line takeLine(QByteArray& line, int limit);
    // The comma-separated elements of every header of that name, trimmed, in lower case.
    QList<QByteArray> listHeader(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    void fail(State state);

    int m_maxBodySize;
    State m_state = State::Incomplete;
    Step m_step = Step::StatusLine;
    Framing m_framing = Framing::UntilClose;
    bool m_started = false;
    bool m_http10 = false;
    // Both Content-Length and chunks: read by the chunks, then the connection is closed.
    bool m_ambiguousFraming = false;
    int m_status = 0;
    int m_interimReplies = 0;
    int m_headSize = 0;
    int m_trailerSize = 0;
    int m_trailerLines = 0;
    qint64 m_remaining = 0; // of the body (Length) or of the current chunk
    // m_buffer before m_pos is read; between m_pos and m_scanned there is no LF.
    int m_pos = 0;
    int m_scanned = 0;
    QByteArray m_statusLine;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    QByteArray m_buffer;
};
