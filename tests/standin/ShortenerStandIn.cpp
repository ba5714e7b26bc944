// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortenerStandIn.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

namespace {

// A script may name a status outside this list, such as 503. It gets the neutral phrase "Status",
// so the status line still has its three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 410:
        return "Gone";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// QJsonObject sorts its keys, so a reply's fields go out in alphabetical order and not in the
// order they are written in below. The compact form has no line breaks.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The shape of a Bitly v4 error. serviceReply() also uses it for a path that belongs to none of
// the services.
QByteArray errorBody(const QString& message)
{
    return json({{QStringLiteral("message"), message}, {QStringLiteral("resource"), QStringLiteral("bitlinks")}});
}

// Whole requests are parsed out of the buffer; returns false while one is still incomplete.
bool parseRequest(QByteArray& buffer, ShortenerStandIn::Request& request)
{
    // The blank line ends the headers. Until it has arrived nothing is read and the buffer stays
    // as it is, so the next call starts again from the same bytes.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return false;
    }
    // Splitting at the line feed leaves a carriage return on each line, which the trimmed() calls
    // below remove. value() gives an empty array where a malformed request line has too few parts,
    // so method or path may be empty, and serviceReply() then answers 404.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const int question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    // The caller passes the same Request object for each request in the buffer. Without this,
    // headers of the previous one would show up in the next.
    request.headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0) {
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
    }
    // A request without a length, such as a GET, has an empty body. With the blank line found at
    // 60 and a length of 10, the request is complete at 74 bytes: 60, the four bytes of the
    // separator, and 10.
    const int length = request.headers.value("content-length", "0").toInt();
    if (buffer.size() < headerEnd + 4 + length) {
        return false;
    }
    request.body = buffer.mid(headerEnd + 4, length);
    // Removes just this request. Bytes of a following one stay in the buffer for the next round of
    // the caller's loop.
    buffer.remove(0, headerEnd + 4 + length);
    return true;
}

} // namespace

ShortenerStandIn::ShortenerStandIn(QObject* parent)
    : QTcpServer(parent)
{ }

// Returns false if a file can't be opened, if the certificate or key can't be read, or if the port
// can't be taken. The server accepts connections on the loopback address alone; port 0 lets the
// system pick a free one.
bool ShortenerStandIn::listen(const QString& certificatePath, const QString& keyPath, quint16 port)
{
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    m_certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
    const QByteArray key = keyFile.readAll();
    // QSslKey must be told the algorithm in advance, so EC, which createCertificate() makes, is
    // tried first and RSA second. The file is read once into key, as a second readAll() would
    // return nothing.
    m_key = QSslKey(key, QSsl::Ec, QSsl::Pem);
    if (m_key.isNull()) {
        m_key = QSslKey(key, QSsl::Rsa, QSsl::Pem);
    }
    if (m_certificate.isNull() || m_key.isNull()) {
        return false;
    }
    return QTcpServer::listen(QHostAddress::LocalHost, port);
}

// A null certificate is what tells incomingConnection() to skip TLS, so both are cleared in case
// listen() loaded them before.
bool ShortenerStandIn::listenPlain(quint16 port)
{
    m_certificate.clear();
    m_key.clear();
    return QTcpServer::listen(QHostAddress::LocalHost, port);
}

// Scripted replies are used up in order, one for each request, whatever its path or method. They
// come before the fallback and the imitated services.
void ShortenerStandIn::enqueue(const Reply& reply)
{
    m_script.append(reply);
}

// While a fallback is set, requests beyond the script all get it and serviceReply() is not
// reached.
void ShortenerStandIn::setFallback(const Reply& reply)
{
    m_fallback = reply;
}

void ShortenerStandIn::setKeepAlive(bool keepAlive)
{
    m_keepAlive = keepAlive;
}

// Takes effect only while connections are kept alive. Zero or less means no Keep-Alive header and
// no idle timer. With closes false, the server announces the time and signals its end but leaves
// the connection open.
void ShortenerStandIn::setKeepAliveTimeout(int seconds, bool closes)
{
    m_keepAliveSeconds = seconds;
    m_closesIdle = closes;
}

void ShortenerStandIn::setExpectedToken(const QByteArray& token)
{
    m_expectedToken = token;
}

// Sockets are direct children of the server, see incomingConnection(). abort() drops them at once,
// along with unsent data, and their disconnected signal then schedules the deletion. The listening
// socket is not touched, so new connections are still accepted.
void ShortenerStandIn::closeConnections()
{
    for (QSslSocket* socket : findChildren<QSslSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
        socket->abort();
    }
}

// Overrides QTcpServer's handling, so sockets are not put into its queue of pending connections.
// Each one belongs to the server and deletes itself when it disconnects.
void ShortenerStandIn::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++m_connectionCount;
    // As real servers do: a reply written after the session tickets is not held back by Nagle.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // One buffer per connection, kept alive by the lambda that uses it. A request may arrive in
    // several reads, and one read may bring several requests, hence the loop.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        Request request;
        while (parseRequest(*buffer, request)) {
            // Recorded and signalled before the answer, so a request that gets no reply or a
            // dropped connection is still seen.
            m_requests.append(request);
            emit requestReceived(request);
            respond(socket, request);
        }
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    if (m_certificate.isNull()) {
        return; // plain HTTP
    }
    // Certificate and key must be in place before the handshake starts. Requests then arrive
    // through the same readyRead handler as in plain HTTP, already decrypted.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // A client that refuses the certificate just goes away.
    connect(socket, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

// Picks the reply, then shapes it by its mode. NoAnswer, Drop and Raw leave in the first switch;
// the others get a status line, headers and a body that may be changed on the way.
void ShortenerStandIn::respond(QSslSocket* socket, const Request& request)
{
    // The script comes first, then the fallback, then the imitated service. The reply is chosen
    // when the request arrives, not when its delay ends, so later changes to the script do not
    // affect it. A NoAnswer entry is used up as well.
    const Reply reply = !m_script.isEmpty() ? m_script.takeFirst() : m_fallback ? *m_fallback : serviceReply(request);
    switch (reply.mode) {
    case Mode::NoAnswer:
        // The connection stays open in silence, so the client has to give up by itself.
        return;
    case Mode::Drop:
        socket->abort();
        socket->deleteLater();
        return;
    case Mode::Raw: {
        // The client may disconnect during the delay, which deletes the socket. The guarded
        // pointer is null by then, and the write is skipped. The body is sent as it is, so it must
        // hold the status line and headers too; the reply's status is not used.
        QPointer<QSslSocket> guarded(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guarded, bytes = reply.body] {
            if (guarded) {
                guarded->write(bytes);
                if (!m_keepAlive) {
                    guarded->disconnectFromHost();
                }
            }
        });
        return;
    }
    default:
        break;
    }

    // These two modes need the close whatever the setting: UntilClose sends no length, so the
    // close is what ends the body, and Truncate closes before the promised length is reached.
    const bool keepAlive = m_keepAlive && reply.mode != Mode::UntilClose && reply.mode != Mode::Truncate;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
        + "\r\nContent-Type: application/json\r\n";
    QByteArray body = reply.body;
    switch (reply.mode) {
    case Mode::Chunked: {
        head += "Transfer-Encoding: chunked\r\n";
        QByteArray chunks;
        // Chunk sizes are in hexadecimal. A body of 2500 bytes goes out as 3e8, 3e8 and 1f4,
        // followed by the closing chunk of size 0. An empty body consists of that closing chunk
        // alone.
        for (int i = 0; i < body.size(); i += 1000) {
            const QByteArray chunk = body.mid(i, 1000);
            chunks += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        body = chunks + "0\r\n\r\n";
        break;
    }
    case Mode::UntilClose:
        break;
    case Mode::Truncate:
        // The length is written before the body is cut, so a body of 100 bytes is announced as 100
        // and sent as 50. In the other order the reply would look complete.
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        body.truncate(body.size() / 2);
        break;
    default:
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        break;
    }
    if (keepAlive && m_keepAliveSeconds > 0) {
        head += "Keep-Alive: timeout=" + QByteArray::number(m_keepAliveSeconds) + "\r\n";
    }
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    const QByteArray response = head + body;

    QPointer<QSslSocket> guarded(socket);
    if (reply.mode == Mode::Trickle) {
        // Sends the whole response, headers included, one byte per tick. Here the delay is the gap
        // between bytes, at least 1 ms, and not a wait before the reply: 300 bytes at 10 ms take
        // about three seconds. The timer belongs to the socket and stops with it.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, socket, [guarded, timer, sent, response, keepAlive] {
            guarded->write(response.mid((*sent)++, 1));
            if (*sent == response.size()) {
                timer->deleteLater();
                if (!keepAlive) {
                    guarded->disconnectFromHost();
                }
            }
        });
        timer->start(qMax(reply.delayMs, 1));
        return;
    }
    // A delay of 0 still goes through the event loop, so the reply is written after the readyRead
    // handler has returned.
    QTimer::singleShot(reply.delayMs, this, [this, guarded, response, keepAlive] {
        if (!guarded) {
            return;
        }
        guarded->write(response);
        if (!keepAlive) {
            guarded->disconnectFromHost();
        } else if (m_keepAliveSeconds > 0) {
            // One idle timer per connection, started again by each reply.
            auto* idle = guarded->findChild<QTimer*>(QStringLiteral("idle"), Qt::FindDirectChildrenOnly);
            if (!idle) {
                idle = new QTimer(guarded);
                idle->setObjectName(QStringLiteral("idle"));
                idle->setSingleShot(true);
                // The signal is emitted whether or not the server closes, so a test can wait for
                // the announced time to pass in both cases. The timer is a child of the socket and
                // goes with it.
                connect(idle, &QTimer::timeout, this, [this, guarded] {
                    emit idleTimeReached();
                    if (guarded && m_closesIdle) {
                        guarded->disconnectFromHost();
                    }
                });
            }
            // start() on a running timer begins the time anew, so it counts from the latest reply:
            // a setting of 5 means 5000 ms after that one.
            idle->start(m_keepAliveSeconds * 1000);
        }
    });
}

// The method must match as well as the path: a GET for /v4/shorten ends in the 404. The query was
// split off by parseRequest(), so it doesn't disturb the comparison. Bitly's paths are compared
// whole, the later ones by their end, so "/links/rest/v3/short-urls" reaches Shlink.
ShortenerStandIn::Reply ShortenerStandIn::serviceReply(const Request& request)
{
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (get && request.path == "/v3/shorten") {
        return bitlyV3Reply(request);
    }
    if (post && request.path == "/v4/shorten") {
        return bitlyV4Reply(request);
    }
    // The self-hosted services may live under a path prefix.
    if (post && request.path.endsWith("/rest/v3/short-urls")) {
        return shlinkReply(request);
    }
    if (post && request.path.endsWith("/yourls-api.php")) {
        return yourlsReply(request);
    }
    if (post && request.path.endsWith("/api/v2/links")) {
        return kuttReply(request);
    }
    if (get && request.path.endsWith("/create.php")) {
        return isgdReply(request);
    }
    return {404, errorBody(QStringLiteral("NOT_FOUND")), 0, Mode::Answer};
}

// With no expected token set, any token passes, even a missing one. Each service takes the token
// from its own place: the query, a header or the form.
bool ShortenerStandIn::acceptsToken(const QByteArray& token) const
{
    return m_expectedToken.isEmpty() || token == m_expectedToken;
}

// Asking also records the link, so the first call for a link returns false and later ones true.
// Call it once per reply, and only after the request has passed its checks. The service name is
// part of the key, so a link sent to one service is still new to the other.
bool ShortenerStandIn::isKnown(const QByteArray& service, const QString& longUrl)
{
    const QString key = QString::fromLatin1(service) + QLatin1Char(' ') + longUrl;
    const bool known = m_known.contains(key);
    m_known.insert(key);
    return known;
}

ShortenerStandIn::Reply ShortenerStandIn::bitlyV3Reply(const Request& request) const
{
    if (!acceptsToken(formValue(request.query, "access_token"))) {
        // This API reports a refusal inside the body: HTTP says 200 while status_code says 500. A
        // client that looks at the HTTP status alone would take it for a success.
        return {200,
                json({{QStringLiteral("status_code"), 500}, {QStringLiteral("status_txt"), "INVALID_LOGIN"}}),
                0,
                Mode::Answer};
    }
    const QString longUrl = QString::fromUtf8(formValue(request.query, "longUrl"));
    const QString hash = shortCode(longUrl);
    const QString link = QStringLiteral("https://bit.ly/") + hash;
    return {200,
            json({{QStringLiteral("status_code"), 200},
                  {QStringLiteral("status_txt"), QStringLiteral("OK")},
                  {QStringLiteral("data"),
                   QJsonObject{{QStringLiteral("long_url"), longUrl},
                               {QStringLiteral("url"), link},
                               {QStringLiteral("hash"), hash},
                               {QStringLiteral("new_hash"), 1}}}}),
            0,
            Mode::Answer};
}

ShortenerStandIn::Reply ShortenerStandIn::bitlyV4Reply(const Request& request) const
{
    // The token follows the scheme name, so "Bearer abc" is compared as "abc". A missing header
    // gives an empty token, which is refused once a token is expected.
    if (!acceptsToken(request.headers.value("authorization").mid(qstrlen("Bearer ")))) {
        return {403, errorBody(QStringLiteral("FORBIDDEN")), 0, Mode::Answer};
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString longUrl = body.value(QStringLiteral("long_url")).toString();
    // A request without a domain gets bit.ly. With "go.example.com" both id and link carry that
    // domain instead.
    const QString domain = body.value(QStringLiteral("domain")).toString(QStringLiteral("bit.ly"));
    const QString hash = shortCode(longUrl);
    return {201,
            json({{QStringLiteral("id"), QStringLiteral("%1/%2").arg(domain, hash)},
                  {QStringLiteral("link"), QStringLiteral("https://%1/%2").arg(domain, hash)},
                  {QStringLiteral("long_url"), longUrl},
                  {QStringLiteral("archived"), false}}),
            0,
            Mode::Answer};
}

ShortenerStandIn::Reply ShortenerStandIn::shlinkReply(const Request& request) const
{
    // Builds the error object of this service. The status is written twice, into the HTTP reply
    // and into the body, from the one argument so they agree.
    const auto problem = [](int status, const QString& type, const QString& title, const QString& detail) {
        return Reply{status,
                     json({{QStringLiteral("type"), QStringLiteral("https://shlink.io/api/error/") + type},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("detail"), detail},
                           {QStringLiteral("status"), status}}),
                     0,
                     Mode::Answer};
    };
    // The key is checked before the body, so a request with a wrong key and no link gets 401, not
    // 400.
    if (!acceptsToken(request.headers.value("x-api-key"))) {
        return problem(401,
                       QStringLiteral("invalid-api-key"),
                       QStringLiteral("Invalid API key"),
                       QStringLiteral("Provided API key does not exist or is invalid."));
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString longUrl = body.value(QStringLiteral("longUrl")).toString();
    if (longUrl.isEmpty()) {
        return problem(400,
                       QStringLiteral("invalid-data"),
                       QStringLiteral("Invalid data"),
                       QStringLiteral("Provided data is not valid"));
    }
    const QString code = shortCode(longUrl);
    // QJsonValue() is written as null, so domain and title are present without a value.
    return {200,
            json({{QStringLiteral("shortCode"), code},
                  {QStringLiteral("shortUrl"), QStringLiteral("https://s.test/") + code},
                  {QStringLiteral("longUrl"), longUrl},
                  {QStringLiteral("dateCreated"), QStringLiteral("2026-01-01T00:00:00+00:00")},
                  {QStringLiteral("tags"), QJsonArray()},
                  {QStringLiteral("domain"), QJsonValue()},
                  {QStringLiteral("title"), QJsonValue()},
                  {QStringLiteral("crawlable"), false},
                  {QStringLiteral("forwardQuery"), true}}),
            0,
            Mode::Answer};
}

// The token is a field of the form here, not a header. The checks run in order: token, action,
// link. Only a request that passes all three is remembered as shortened.
ShortenerStandIn::Reply ShortenerStandIn::yourlsReply(const Request& request)
{
    if (!acceptsToken(formValue(request.body, "signature"))) {
        return {403,
                json({{QStringLiteral("errorCode"), QStringLiteral("403")},
                      {QStringLiteral("message"), QStringLiteral("Please log in")},
                      {QStringLiteral("callback"), QString()}}),
                0,
                Mode::Answer};
    }
    if (formValue(request.body, "action") != "shorturl") {
        return {400,
                json({{QStringLiteral("errorCode"), QStringLiteral("400")},
                      {QStringLiteral("message"), QStringLiteral("Unknown or missing \"action\" parameter")}}),
                0,
                Mode::Answer};
    }
    const QString longUrl = QString::fromUtf8(formValue(request.body, "url"));
    if (longUrl.isEmpty()) {
        return {400,
                json({{QStringLiteral("status"), QStringLiteral("fail")},
                      {QStringLiteral("code"), QStringLiteral("error:nourl")},
                      {QStringLiteral("message"), QStringLiteral("Missing or malformed URL")},
                      {QStringLiteral("errorCode"), QStringLiteral("400")},
                      {QStringLiteral("statusCode"), 400}}),
                0,
                Mode::Answer};
    }
    const QString keyword = shortCode(longUrl);
    const QJsonObject url{{QStringLiteral("keyword"), keyword},
                          {QStringLiteral("url"), longUrl},
                          {QStringLiteral("title"), longUrl},
                          {QStringLiteral("date"), QStringLiteral("2026-01-01 00:00:00")},
                          {QStringLiteral("ip"), QStringLiteral("127.0.0.1")}};
    const QString shortUrl = QStringLiteral("https://y.test/") + keyword;
    // Since YOURLS 1.10 a link shortened before is a "fail" with HTTP 400 that carries its short link.
    if (isKnown("yourls", longUrl)) {
        // The second request for a link lands here: the first got 200 and "success", this one 400
        // and "fail", yet both carry the same shorturl, as the keyword depends on the link alone.
        return {400,
                json({{QStringLiteral("status"), QStringLiteral("fail")},
                      {QStringLiteral("code"), QStringLiteral("error:url")},
                      {QStringLiteral("url"), url},
                      {QStringLiteral("message"), longUrl + QStringLiteral(" already exists in database")},
                      {QStringLiteral("title"), longUrl},
                      {QStringLiteral("shorturl"), shortUrl},
                      {QStringLiteral("statusCode"), 400}}),
                0,
                Mode::Answer};
    }
    return {200,
            json({{QStringLiteral("url"), url},
                  {QStringLiteral("status"), QStringLiteral("success")},
                  {QStringLiteral("message"), longUrl + QStringLiteral(" added to database")},
                  {QStringLiteral("title"), longUrl},
                  {QStringLiteral("shorturl"), shortUrl},
                  {QStringLiteral("statusCode"), 200}}),
            0,
            Mode::Answer};
}

ShortenerStandIn::Reply ShortenerStandIn::kuttReply(const Request& request)
{
    if (!acceptsToken(request.headers.value("x-api-key"))) {
        return {401, json({{QStringLiteral("error"), QStringLiteral("Unauthorized.")}}), 0, Mode::Answer};
    }
    const QString target = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("target")).toString();
    if (target.isEmpty()) {
        return {400, json({{QStringLiteral("error"), QStringLiteral("Target is missing.")}}), 0, Mode::Answer};
    }
    // Seven hexadecimal digits. The id below pads them with zeros to twelve, the length of a
    // UUID's last group: "abcdef1" becomes "abcdef100000".
    const QString address = shortCode(target);
    // With "reuse" a target shortened before answers 200 with its link, a new one 201.
    return {isKnown("kutt", target) ? 200 : 201,
            json({{QStringLiteral("id"),
                   QStringLiteral("00000000-0000-4000-8000-") + address.leftJustified(12, QLatin1Char('0'))},
                  {QStringLiteral("address"), address},
                  {QStringLiteral("banned"), false},
                  {QStringLiteral("password"), false},
                  {QStringLiteral("expire_in"), QJsonValue()},
                  {QStringLiteral("target"), target},
                  {QStringLiteral("visit_count"), 0},
                  {QStringLiteral("description"), QJsonValue()},
                  {QStringLiteral("link"), QStringLiteral("https://k.test/") + address},
                  {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z")}}),
            0,
            Mode::Answer};
}

// No token is checked. As with Bitly v3, an error comes with HTTP 200, and the client has to tell
// it by the errorcode field. Both format=json and a link are required.
ShortenerStandIn::Reply ShortenerStandIn::isgdReply(const Request& request) const
{
    const QString longUrl = QString::fromUtf8(formValue(request.query, "url"));
    if (formValue(request.query, "format") != "json" || longUrl.isEmpty()) {
        return {200,
                json({{QStringLiteral("errorcode"), 1},
                      {QStringLiteral("errormessage"), QStringLiteral("Please specify a URL to shorten.")}}),
                0,
                Mode::Answer};
    }
    return {200,
            json({{QStringLiteral("shorturl"), QStringLiteral("https://is.gd/") + shortCode(longUrl)}}),
            0,
            Mode::Answer};
}

// Returns the first field of that name, or an empty array if there is none; an empty value looks
// the same as a missing one. The equals sign is part of the comparison, so "url" does not match
// "urls=1".
QByteArray ShortenerStandIn::formValue(const QByteArray& encoded, const QByteArray& name)
{
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.startsWith(name + '=')) {
            // As a server decodes a form or a query: "+" is a space, then the escapes.
            QByteArray value = pair.mid(name.size() + 1);
            // Must come before the percent-decoding: "a%2Bb+c" becomes "a+b c". The other way
            // round, the escaped plus would turn into a space too.
            value.replace('+', ' ');
            return QByteArray::fromPercentEncoding(value);
        }
    }
    return QByteArray();
}

// The code is the start of the link's SHA-1, so it is the same in each run and for each service,
// and no table of links has to be kept.
QString ShortenerStandIn::shortCode(const QString& longUrl)
{
    return QString::fromLatin1(QCryptographicHash::hash(longUrl.toUtf8(), QCryptographicHash::Sha1).toHex().left(7));
}

// Writes a self-signed certificate and its new key by running openssl, and returns false if that
// fails. OtherName names a host that is not the server's; Expired keeps the right names, so its
// dates are what differs from the ordinary certificate.
bool ShortenerStandIn::createCertificate(const QString& certificatePath, const QString& keyPath, CertificateKind kind)
{
    const auto run = [](const QStringList& arguments, const QString& folder = QString()) {
        QProcess openssl;
        openssl.setWorkingDirectory(folder);
        openssl.start(QStringLiteral("openssl"), arguments);
        // A program that can't be started, takes longer than 30 seconds, crashes or returns an
        // error code all count as failure.
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit
            && openssl.exitCode() == 0;
    };
    const bool otherName = kind == CertificateKind::OtherName;
    const QStringList key = {QStringLiteral("-newkey"),
                             QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"),
                             QStringLiteral("-nodes"),
                             QStringLiteral("-subj"),
                             otherName ? QStringLiteral("/CN=other.invalid") : QStringLiteral("/CN=127.0.0.1"),
                             QStringLiteral("-addext"),
                             otherName ? QStringLiteral("subjectAltName=DNS:other.invalid")
                                       : QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                             QStringLiteral("-keyout"),
                             keyPath};
    if (kind != CertificateKind::Expired) {
        return run(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-days"), QStringLiteral("2")}
            + key + QStringList{QStringLiteral("-out"), certificatePath});
    }
    // "req" dates a certificate from now on; "ca" takes any dates, with a database of its own.
    QTemporaryDir ca;
    QFile config(ca.filePath(QStringLiteral("ca.cnf")));
    QFile serial(ca.filePath(QStringLiteral("serial")));
    QFile index(ca.filePath(QStringLiteral("index.txt")));
    if (!ca.isValid() || !config.open(QIODevice::WriteOnly) || !serial.open(QIODevice::WriteOnly)
        || !index.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The names in this file are relative, so "ca" has to run in the temporary folder.
    // copy_extensions carries the subjectAltName over from the request; without it the certificate
    // would lose its address entry.
    config.write("[ca]\ndefault_ca = standin\n[standin]\ndatabase = index.txt\nnew_certs_dir = .\n"
                 "serial = serial\ndefault_md = sha256\npolicy = any\ncopy_extensions = copy\n"
                 "[any]\ncommonName = supplied\n");
    serial.write("01\n");
    // Closing writes out the content before openssl reads the files. The index stays empty but
    // must exist as the database.
    config.close();
    serial.close();
    index.close();
    const QString csr = ca.filePath(QStringLiteral("request.csr"));
    // The first command writes the key and the request, the second signs that request with the
    // same key, and runs only if the first succeeded. Its validity is one day in January 2020. As
    // it runs in another folder, keyPath and certificatePath must be absolute.
    return run(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + key
               + QStringList{QStringLiteral("-out"), csr})
        && run({QStringLiteral("ca"),
                QStringLiteral("-batch"),
                QStringLiteral("-config"),
                config.fileName(),
                QStringLiteral("-selfsign"),
                QStringLiteral("-keyfile"),
                keyPath,
                QStringLiteral("-in"),
                csr,
                QStringLiteral("-startdate"),
                QStringLiteral("20200101000000Z"),
                QStringLiteral("-enddate"),
                QStringLiteral("20200102000000Z"),
                QStringLiteral("-notext"),
                QStringLiteral("-out"),
                certificatePath},
               ca.path());
}

// Returns no value if the text is not a JSON array or an entry names an unknown mode; one such
// entry rejects the whole script. An empty array is a valid script without replies. Fields left
// out get defaults: status 200, empty body, no delay, mode "answer".
std::optional<QVector<ShortenerStandIn::Reply>> ShortenerStandIn::parseScript(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isArray()) {
        return std::nullopt;
    }
    QVector<Reply> replies;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        Reply reply;
        reply.status = object.value(QStringLiteral("status")).toInt(200);
        reply.body = object.value(QStringLiteral("body")).toString().toUtf8();
        const int bodySize = object.value(QStringLiteral("body_size")).toInt(0);
        // Pads with spaces, which JSON allows after its end, so a large reply needs no large
        // script: "{}" with a body_size of 10 gets eight. A size below the body's own never
        // shortens it.
        if (bodySize > reply.body.size()) {
            reply.body.append(QByteArray(bodySize - reply.body.size(), ' '));
        }
        reply.delayMs = object.value(QStringLiteral("delay_ms")).toInt(0);
        static const QHash<QString, Mode> modes = {{QStringLiteral("answer"), Mode::Answer},
                                                   {QStringLiteral("no-answer"), Mode::NoAnswer},
                                                   {QStringLiteral("drop"), Mode::Drop},
                                                   {QStringLiteral("trickle"), Mode::Trickle},
                                                   {QStringLiteral("chunked"), Mode::Chunked},
                                                   {QStringLiteral("until-close"), Mode::UntilClose},
                                                   {QStringLiteral("truncate"), Mode::Truncate},
                                                   {QStringLiteral("raw"), Mode::Raw}};
        const QString mode = object.value(QStringLiteral("mode")).toString(QStringLiteral("answer"));
        if (!modes.contains(mode)) {
            return std::nullopt;
        }
        reply.mode = modes.value(mode);
        replies.append(reply);
    }
    return replies;
}

QByteArray ShortenerStandIn::toJson(const Request& request)
{
    QJsonObject headers;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        // Header names appear in lower case, as parseRequest() stored them, whatever the client
        // sent.
        headers.insert(QString::fromLatin1(it.key()), QString::fromLatin1(it.value()));
    }
    return json({{QStringLiteral("method"), QString::fromLatin1(request.method)},
                 {QStringLiteral("path"), QString::fromLatin1(request.path)},
                 {QStringLiteral("query"), QString::fromLatin1(request.query)},
                 {QStringLiteral("headers"), headers},
                 {QStringLiteral("body"), QString::fromUtf8(request.body)}});
}
