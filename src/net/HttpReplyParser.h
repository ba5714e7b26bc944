#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Reads one HTTP/1.1 reply from the bytes of a connection as they arrive: the status line, the
// headers, and a body framed by Content-Length, by chunks or by the end of the connection. Head
// and body are each bounded; a reply beyond a bound is not read further.
class HttpReplyParser
{
public:
    enum class State {
        Incomplete, // more bytes are needed
        Complete,
        TooLarge,
        Malformed,
    };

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
    // True when the connection may carry another request after this reply.
    bool keepAlive() const;
    const QByteArray& leftover() const { return m_buffer; }

private:
    enum class Framing { Length, Chunked, UntilClose };
    enum class Step { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    State readHead();
    State readBody();
    State fail(State state);
    bool appendBody(const QByteArray& data);

    int m_maxBodySize;
    State m_state = State::Incomplete;
    Step m_step = Step::Head;
    Framing m_framing = Framing::UntilClose;
    bool m_started = false;
    bool m_http10 = false;
    int m_status = 0;
    qint64 m_remaining = 0; // of the body (Length) or of the current chunk
    int m_headScanned = 0;
    QByteArray m_statusLine;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    QByteArray m_buffer;
};
