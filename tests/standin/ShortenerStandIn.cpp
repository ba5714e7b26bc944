#include "ShortenerStandIn.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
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

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray errorBody(const QString& message)
{
    return json({{QStringLiteral("message"), message}, {QStringLiteral("resource"), QStringLiteral("bitlinks")}});
}

// Whole requests are parsed out of the buffer; returns false while one is still incomplete.
bool parseRequest(QByteArray& buffer, ShortenerStandIn::Request& request)
{
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return false;
    }
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const int question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0) {
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
    }
    const int length = request.headers.value("content-length", "0").toInt();
    if (buffer.size() < headerEnd + 4 + length) {
        return false;
    }
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    return true;
}

} // namespace

ShortenerStandIn::ShortenerStandIn(QObject* parent)
    : QTcpServer(parent)
{ }

bool ShortenerStandIn::listen(const QString& certificatePath, const QString& keyPath, quint16 port)
{
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    m_certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
    const QByteArray key = keyFile.readAll();
    m_key = QSslKey(key, QSsl::Ec, QSsl::Pem);
    if (m_key.isNull()) {
        m_key = QSslKey(key, QSsl::Rsa, QSsl::Pem);
    }
    if (m_certificate.isNull() || m_key.isNull()) {
        return false;
    }
    return QTcpServer::listen(QHostAddress::LocalHost, port);
}

void ShortenerStandIn::enqueue(const Reply& reply)
{
    m_script.append(reply);
}

void ShortenerStandIn::setFallback(const Reply& reply)
{
    m_fallback = reply;
}

void ShortenerStandIn::setKeepAlive(bool keepAlive)
{
    m_keepAlive = keepAlive;
}

void ShortenerStandIn::setExpectedToken(const QByteArray& token)
{
    m_expectedToken = token;
}

void ShortenerStandIn::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        Request request;
        while (parseRequest(*buffer, request)) {
            m_requests.append(request);
            emit requestReceived(request);
            respond(socket, request);
        }
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // A client that refuses the certificate just goes away.
    connect(socket, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

void ShortenerStandIn::respond(QSslSocket* socket, const Request& request)
{
    const Reply reply = !m_script.isEmpty() ? m_script.takeFirst() : m_fallback ? *m_fallback : serviceReply(request);
    switch (reply.mode) {
    case Mode::NoAnswer:
        return;
    case Mode::Drop:
        socket->abort();
        socket->deleteLater();
        return;
    case Mode::Answer:
        break;
    }
    QPointer<QSslSocket> guarded(socket);
    const bool keepAlive = m_keepAlive;
    QTimer::singleShot(reply.delayMs, this, [guarded, reply, keepAlive] {
        if (!guarded) {
            return;
        }
        QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
            + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.body.size())
            + (keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + reply.body;
        guarded->write(response);
        if (!keepAlive) {
            guarded->disconnectFromHost();
        }
    });
}

ShortenerStandIn::Reply ShortenerStandIn::serviceReply(const Request& request) const
{
    Reply reply;
    const bool v3 = request.method == "GET" && request.path == "/v3/shorten";
    const bool v4 = request.method == "POST" && request.path == "/v4/shorten";
    if (!v3 && !v4) {
        reply.status = 404;
        reply.body = errorBody(QStringLiteral("NOT_FOUND"));
        return reply;
    }

    const QUrlQuery query(QString::fromLatin1(request.query));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QByteArray token = v3 ? query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded).toUtf8()
                                : request.headers.value("authorization").mid(qstrlen("Bearer "));
    if (!m_expectedToken.isEmpty() && token != m_expectedToken) {
        reply.status = v3 ? 200 : 403;
        reply.body = v3 ? json({{QStringLiteral("status_code"), 500}, {QStringLiteral("status_txt"), "INVALID_LOGIN"}})
                        : errorBody(QStringLiteral("FORBIDDEN"));
        return reply;
    }

    const QString longUrl = v3 ? query.queryItemValue(QStringLiteral("longUrl"), QUrl::FullyDecoded)
                               : body.value(QStringLiteral("long_url")).toString();
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(longUrl.toUtf8(), QCryptographicHash::Sha1).toHex().left(7));
    const QString domain = body.value(QStringLiteral("domain")).toString(QStringLiteral("bit.ly"));
    const QString link = QStringLiteral("https://%1/%2").arg(domain, hash);
    if (v3) {
        reply.body = json({{QStringLiteral("status_code"), 200},
                           {QStringLiteral("status_txt"), QStringLiteral("OK")},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("long_url"), longUrl},
                                        {QStringLiteral("url"), link},
                                        {QStringLiteral("hash"), hash},
                                        {QStringLiteral("new_hash"), 1}}}});
    } else {
        reply.status = 201;
        reply.body = json({{QStringLiteral("id"), QStringLiteral("%1/%2").arg(domain, hash)},
                           {QStringLiteral("link"), link},
                           {QStringLiteral("long_url"), longUrl},
                           {QStringLiteral("archived"), false}});
    }
    return reply;
}

bool ShortenerStandIn::createCertificate(const QString& certificatePath, const QString& keyPath)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"),
                   QStringLiteral("-x509"),
                   QStringLiteral("-newkey"),
                   QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"),
                   QStringLiteral("-nodes"),
                   QStringLiteral("-days"),
                   QStringLiteral("2"),
                   QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"),
                   keyPath,
                   QStringLiteral("-out"),
                   certificatePath});
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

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
        reply.delayMs = object.value(QStringLiteral("delay_ms")).toInt(0);
        const QString mode = object.value(QStringLiteral("mode")).toString(QStringLiteral("answer"));
        if (mode == QLatin1String("no-answer")) {
            reply.mode = Mode::NoAnswer;
        } else if (mode == QLatin1String("drop")) {
            reply.mode = Mode::Drop;
        } else if (mode != QLatin1String("answer")) {
            return std::nullopt;
        }
        replies.append(reply);
    }
    return replies;
}

QByteArray ShortenerStandIn::toJson(const Request& request)
{
    QJsonObject headers;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        headers.insert(QString::fromLatin1(it.key()), QString::fromLatin1(it.value()));
    }
    return json({{QStringLiteral("method"), QString::fromLatin1(request.method)},
                 {QStringLiteral("path"), QString::fromLatin1(request.path)},
                 {QStringLiteral("query"), QString::fromLatin1(request.query)},
                 {QStringLiteral("headers"), headers},
                 {QStringLiteral("body"), QString::fromUtf8(request.body)}});
}
