#include "HttpReplyParser.h"

namespace {

// A head this long is not one a shortening service sends.
constexpr int MaxHeadSize = 64 * 1024;
constexpr int MaxChunkLineSize = 1024;
constexpr int MaxTrailerLineSize = 8 * 1024;

// Takes one line ending in LF (CR LF or a bare LF) off the front of `buffer`.
bool takeLine(QByteArray& buffer, QByteArray& line)
{
    const int end = buffer.indexOf('\n');
    if (end < 0) {
        return false;
    }
    line = buffer.left(end);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    buffer.remove(0, end + 1);
    return true;
}

bool hasToken(const QByteArray& value, const QByteArray& token)
{
    for (const QByteArray& part : value.split(',')) {
        if (part.trimmed().toLower() == token) {
            return true;
        }
    }
    return false;
}

} // namespace

HttpReplyParser::HttpReplyParser(int maxBodySize)
    : m_maxBodySize(maxBodySize)
{ }

HttpReplyParser::State HttpReplyParser::feed(const QByteArray& data)
{
    if (m_state != State::Incomplete) {
        m_buffer.append(data);
        return m_state;
    }
    m_started = m_started || !data.isEmpty();
    m_buffer.append(data);
    if (m_step == Step::Head) {
        const State head = readHead();
        if (head != State::Incomplete || m_step == Step::Head) {
            return head;
        }
    }
    return readBody();
}

HttpReplyParser::State HttpReplyParser::finish()
{
    if (m_state == State::Incomplete && m_step == Step::Body && m_framing == Framing::UntilClose) {
        m_step = Step::Done;
        m_state = State::Complete;
    }
    return m_state;
}

QByteArray HttpReplyParser::header(const QByteArray& name) const
{
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return QByteArray();
}

bool HttpReplyParser::keepAlive() const
{
    if (m_state != State::Complete || m_framing == Framing::UntilClose) {
        return false;
    }
    const QByteArray connection = header("Connection");
    if (hasToken(connection, "close")) {
        return false;
    }
    return !m_http10 || hasToken(connection, "keep-alive");
}

HttpReplyParser::State HttpReplyParser::readHead()
{
    for (;;) {
        // The empty line after the headers, with CR LF or bare LF line ends. The search goes on
        // where the last one stopped: a head that trickles in is not scanned again and again.
        const int from = qMax(0, m_headScanned - 2);
        const int crlf = m_buffer.indexOf("\n\r\n", from);
        const int lf = m_buffer.indexOf("\n\n", from);
        const int end = lf >= 0 && (crlf < 0 || lf < crlf) ? lf + 2 : crlf >= 0 ? crlf + 3 : -1;
        if (end < 0) {
            m_headScanned = m_buffer.size();
            return m_buffer.size() > MaxHeadSize ? fail(State::TooLarge) : State::Incomplete;
        }
        m_headScanned = 0;
        if (end > MaxHeadSize) {
            return fail(State::TooLarge);
        }
        QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end);

        QByteArray line;
        takeLine(head, line);
        // "HTTP/1.1 201 Created"; the reason phrase may be empty.
        const QList<QByteArray> parts = line.split(' ');
        bool ok = false;
        m_status = parts.value(1).toInt(&ok);
        if (!line.startsWith("HTTP/1.") || parts.value(1).size() != 3 || !ok || m_status < 100) {
            return fail(State::Malformed);
        }
        m_http10 = line.startsWith("HTTP/1.0");
        m_statusLine = line;
        m_headers.clear();
        while (takeLine(head, line) && !line.isEmpty()) {
            if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty()) {
                m_headers.last().second += ' ' + line.trimmed();
                continue;
            }
            const int colon = line.indexOf(':');
            if (colon <= 0) {
                return fail(State::Malformed);
            }
            m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // An interim reply ("100 Continue") is followed by the real one.
        if (m_status >= 200 || m_status == 101) {
            break;
        }
    }
    if (m_status == 101) {
        return fail(State::Malformed);
    }

    const QByteArray transferEncoding = header("Transfer-Encoding");
    const QByteArray contentLength = header("Content-Length");
    if (!transferEncoding.isEmpty()) {
        if (!transferEncoding.trimmed().toLower().endsWith("chunked")) {
            return fail(State::Malformed);
        }
        m_framing = Framing::Chunked;
        m_step = Step::ChunkSize;
        return State::Incomplete;
    }
    if (m_status == 204 || m_status == 304) {
        m_framing = Framing::Length;
        m_remaining = 0;
    } else if (!contentLength.isEmpty()) {
        bool ok = false;
        m_remaining = contentLength.toLongLong(&ok);
        if (!ok || m_remaining < 0) {
            return fail(State::Malformed);
        }
        if (m_remaining > m_maxBodySize) {
            return fail(State::TooLarge);
        }
        m_framing = Framing::Length;
    } else {
        m_framing = Framing::UntilClose;
    }
    m_step = Step::Body;
    return State::Incomplete;
}

HttpReplyParser::State HttpReplyParser::readBody()
{
    QByteArray line;
    while (m_step != Step::Done) {
        switch (m_step) {
        case Step::Body:
            if (m_framing == Framing::UntilClose) {
                if (!appendBody(m_buffer)) {
                    return fail(State::TooLarge);
                }
                m_buffer.clear();
                return State::Incomplete;
            }
            [[fallthrough]];
        case Step::ChunkData: {
            const int take = static_cast<int>(qMin<qint64>(m_remaining, m_buffer.size()));
            m_body.append(m_buffer.left(take));
            m_buffer.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0) {
                return State::Incomplete;
            }
            m_step = m_framing == Framing::Chunked ? Step::ChunkEnd : Step::Done;
            break;
        }
        case Step::ChunkSize: {
            if (!takeLine(m_buffer, line)) {
                return m_buffer.size() > MaxChunkLineSize ? fail(State::Malformed) : State::Incomplete;
            }
            const int extension = line.indexOf(';');
            bool ok = false;
            m_remaining = (extension < 0 ? line : line.left(extension)).trimmed().toLongLong(&ok, 16);
            if (!ok || m_remaining < 0) {
                return fail(State::Malformed);
            }
            if (m_remaining > m_maxBodySize - m_body.size()) {
                return fail(State::TooLarge);
            }
            m_step = m_remaining == 0 ? Step::Trailer : Step::ChunkData;
            break;
        }
        case Step::ChunkEnd:
            if (!takeLine(m_buffer, line)) {
                return m_buffer.size() > 2 ? fail(State::Malformed) : State::Incomplete;
            }
            if (!line.isEmpty()) {
                return fail(State::Malformed);
            }
            m_step = Step::ChunkSize;
            break;
        case Step::Trailer:
            if (!takeLine(m_buffer, line)) {
                return m_buffer.size() > MaxTrailerLineSize ? fail(State::TooLarge) : State::Incomplete;
            }
            if (line.isEmpty()) {
                m_step = Step::Done;
            }
            break;
        case Step::Head:
        case Step::Done:
            break;
        }
    }
    m_state = State::Complete;
    return m_state;
}

HttpReplyParser::State HttpReplyParser::fail(State state)
{
    m_state = state;
    return m_state;
}

bool HttpReplyParser::appendBody(const QByteArray& data)
{
    if (data.size() > m_maxBodySize - m_body.size()) {
        return false;
    }
    m_body.append(data);
    return true;
}
