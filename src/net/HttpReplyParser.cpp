// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpReplyParser.h"

#include <cstring>
#include <limits>

namespace {

// 1*DIGIT or 1*HEXDIG and nothing else: no sign, no "0x", no spaces, no overflow.
bool parseNumber(const QByteArray& text, int base, qint64& value)
{
    if (text.isEmpty()) {
        return false;
    }
    value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        if (value > (std::numeric_limits<qint64>::max() - digit) / base) {
            return false;
        }
        value = value * base + digit;
    }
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
    parse();
    // What has been read goes in one move per read, not one per line: the bytes still waiting
    // are at most one line.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_scanned = qMax(0, m_scanned - m_pos);
        m_pos = 0;
    }
    return m_state;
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
    if (m_state != State::Complete || m_framing == Framing::UntilClose || m_ambiguousFraming) {
        return false;
    }
    const QByteArray connection = header("Connection");
    if (hasToken(connection, "close")) {
        return false;
    }
    return !m_http10 || hasToken(connection, "keep-alive");
}

void HttpReplyParser::parse()
{
    while (m_state == State::Incomplete) {
        bool more = false;
        switch (m_step) {
        case Step::StatusLine:
            more = readStatusLine();
            break;
        case Step::Headers:
            more = readHeaderLine();
            break;
        case Step::Body:
            if (m_framing == Framing::UntilClose) {
                if (m_buffer.size() - m_pos > m_maxBodySize - m_body.size()) {
                    fail(State::TooLarge);
                    return;
                }
                m_body.append(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
                m_pos = m_buffer.size();
                return;
            }
            [[fallthrough]];
        case Step::ChunkData: {
            const int take = static_cast<int>(qMin<qint64>(m_remaining, m_buffer.size() - m_pos));
            m_body.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            m_remaining -= take;
            if (m_remaining > 0) {
                return;
            }
            m_step = m_framing == Framing::Chunked ? Step::ChunkEnd : Step::Done;
            more = true;
            break;
        }
        case Step::ChunkSize:
            more = readChunkSize();
            break;
        case Step::ChunkEnd: {
            QByteArray line;
            const Line taken = takeLine(line, 1);
            if (taken == Line::TooLong || (taken == Line::Taken && !line.isEmpty())) {
                fail(State::Malformed);
                return;
            }
            if (taken == Line::NeedMore) {
                return;
            }
            m_step = Step::ChunkSize;
            more = true;
            break;
        }
        case Step::Trailer:
            more = readTrailerLine();
            break;
        case Step::Done:
            m_state = State::Complete;
            return;
        }
        if (!more) {
            return;
        }
    }
}

bool HttpReplyParser::readStatusLine()
{
    // A server of another protocol may never send a line end: its first bytes tell.
    static const QByteArray prefix("HTTP/1.");
    const int compared = qMin(m_buffer.size() - m_pos, prefix.size());
    if (std::memcmp(m_buffer.constData() + m_pos, prefix.constData(), static_cast<size_t>(compared)) != 0) {
        fail(m_interimReplies == 0 ? State::NotHttp : State::Malformed);
        return false;
    }
    const int start = m_pos;
    QByteArray line;
    switch (takeLine(line, MaxHeadSize - m_headSize - 1)) {
    case Line::NeedMore:
        return false;
    case Line::TooLong:
        fail(State::TooLarge);
        return false;
    case Line::Taken:
        break;
    }
    m_headSize += m_pos - start;
    // "HTTP/1.1 201 Created"; the reason phrase may be empty.
    const QList<QByteArray> parts = line.split(' ');
    qint64 status = 0;
    if (parts.value(1).size() != 3 || !parseNumber(parts.value(1), 10, status) || status < 100) {
        fail(State::Malformed);
        return false;
    }
    m_status = static_cast<int>(status);
    m_http10 = line.startsWith("HTTP/1.0");
    m_statusLine = line;
    m_headers.clear();
    m_step = Step::Headers;
    return true;
}

bool HttpReplyParser::readHeaderLine()
{
    const int start = m_pos;
    QByteArray line;
    switch (takeLine(line, MaxHeadSize - m_headSize - 1)) {
    case Line::NeedMore:
        return false;
    case Line::TooLong:
        fail(State::TooLarge);
        return false;
    case Line::Taken:
        break;
    }
    m_headSize += m_pos - start;
    if (!line.isEmpty()) {
        // A NUL may end the value early for whoever reads it next.
        if (line.contains('\0')) {
            fail(State::Malformed);
            return false;
        }
        if (line.startsWith(' ') || line.startsWith('\t')) {
            // A folded line goes on the header before; right after the status line there is none,
            // and taking it as a header of its own would read a name the server did not send.
            if (m_headers.isEmpty()) {
                fail(State::Malformed);
                return false;
            }
            m_headers.last().second += ' ' + line.trimmed();
            return true;
        }
        const int colon = line.indexOf(':');
        // Whitespace before the colon: proxies and servers disagree on the name, so none is read.
        if (colon <= 0 || line.at(colon - 1) == ' ' || line.at(colon - 1) == '\t') {
            fail(State::Malformed);
            return false;
        }
        m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        return true;
    }
    // An interim reply ("100 Continue") is followed by the real one.
    if (m_status < 200 && m_status != 101) {
        if (++m_interimReplies > MaxInterimReplies) {
            fail(State::Malformed);
            return false;
        }
        m_step = Step::StatusLine;
        return true;
    }
    return endHead();
}

bool HttpReplyParser::endHead()
{
    if (m_status == 101) {
        fail(State::Malformed);
        return false;
    }
    // Nothing asks for a compressed reply: its body could not be read.
    for (const QByteArray& coding : listHeader("Content-Encoding")) {
        if (coding != "identity") {
            fail(State::Compressed);
            return false;
        }
    }
    const QList<QByteArray> transferCodings = listHeader("Transfer-Encoding");
    if (!transferCodings.isEmpty()) {
        if (transferCodings.constLast() != "chunked" || transferCodings.count("chunked") > 1) {
            fail(State::Malformed);
            return false;
        }
        if (transferCodings.size() > 1) {
            fail(State::Compressed);
            return false;
        }
        // The chunks win over a length beside them, but a reply that states both may be one a
        // server on the way reads otherwise: nothing more is read on its connection.
        m_ambiguousFraming = hasHeader("Content-Length");
        m_framing = Framing::Chunked;
        m_step = Step::ChunkSize;
        return true;
    }
    if (m_status == 204 || m_status == 304) {
        m_framing = Framing::Length;
        m_remaining = 0;
    } else if (const QList<QByteArray> lengths = listHeader("Content-Length"); !lengths.isEmpty()) {
        // The same length repeated is one length; two of them leave the end of the body unknown.
        qint64 length = 0;
        for (int i = 0; i < lengths.size(); ++i) {
            qint64 value = 0;
            if (!parseNumber(lengths.at(i), 10, value) || (i > 0 && value != length)) {
                fail(State::Malformed);
                return false;
            }
            length = value;
        }
        if (length > m_maxBodySize) {
            fail(State::TooLarge);
            return false;
        }
        m_remaining = length;
        m_framing = Framing::Length;
    } else {
        m_framing = Framing::UntilClose;
    }
    m_step = Step::Body;
    return true;
}

bool HttpReplyParser::readChunkSize()
{
    QByteArray line;
    switch (takeLine(line, MaxChunkLineSize)) {
    case Line::NeedMore:
        return false;
    case Line::TooLong:
        fail(State::Malformed);
        return false;
    case Line::Taken:
        break;
    }
    const int extension = line.indexOf(';');
    qint64 size = 0;
    if (!parseNumber((extension < 0 ? line : line.left(extension)).trimmed(), 16, size)) {
        fail(State::Malformed);
        return false;
    }
    if (size > m_maxBodySize - m_body.size()) {
        fail(State::TooLarge);
        return false;
    }
    m_remaining = size;
    m_step = size == 0 ? Step::Trailer : Step::ChunkData;
    return true;
}

bool HttpReplyParser::readTrailerLine()
{
    const int start = m_pos;
    QByteArray line;
    switch (takeLine(line, MaxTrailerSize - m_trailerSize - 1)) {
    case Line::NeedMore:
        return false;
    case Line::TooLong:
        fail(State::TooLarge);
        return false;
    case Line::Taken:
        break;
    }
    m_trailerSize += m_pos - start;
    if (line.isEmpty()) {
        m_step = Step::Done;
    } else if (++m_trailerLines > MaxTrailerLines) {
        fail(State::TooLarge);
        return false;
    }
    return true;
}

HttpReplyParser::Line HttpReplyParser::takeLine(QByteArray& line, int limit)
{
    // The bytes before m_scanned hold no LF: they are not searched again.
    const int end = m_buffer.indexOf('\n', qMax(m_pos, m_scanned));
    if (end < 0) {
        m_scanned = m_buffer.size();
        // Refused as soon as it is certain, not only when its end arrives.
        return m_buffer.size() - m_pos > limit ? Line::TooLong : Line::NeedMore;
    }
    if (end - m_pos > limit) {
        return Line::TooLong;
    }
    line = m_buffer.mid(m_pos, end - m_pos);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    m_pos = end + 1;
    m_scanned = m_pos;
    return Line::Taken;
}

QList<QByteArray> HttpReplyParser::listHeader(const QByteArray& name) const
{
    QList<QByteArray> elements;
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& element : header.second.split(',')) {
            const QByteArray trimmed = element.trimmed().toLower();
            if (!trimmed.isEmpty()) {
                elements.append(trimmed);
            }
        }
    }
    return elements;
}

bool HttpReplyParser::hasHeader(const QByteArray& name) const
{
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void HttpReplyParser::fail(State state)
{
    m_state = state;
}
