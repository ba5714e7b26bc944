// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpsClient.h"

#include "BuildConfig.h"
#include "ExtraRoots.h"
#include "HttpsExchange.h"
#include "ProxyChoice.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSslSocket>

namespace {

// What one read of a connection takes at most.
constexpr qint64 ReadBufferSize = 16 * 1024;

// Headers this client writes itself, whatever the request carries.
const QList<QByteArray> ConnectionHeaders
    = {"host", "content-length", "connection", "keep-alive", "transfer-encoding", "te", "upgrade", "expect"};

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// A name is a token; neither may break the request into lines.
bool isValidHeader(const QByteArray& name, const QByteArray& value)
{
    if (name.isEmpty()) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 127 || c == ':') {
            return false;
        }
    }
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

// A method is a token, in upper case as every server knows it. A reply to HEAD has no body
// whatever its length says, which the reply's reader does not expect: it is not offered.
bool isValidMethod(const QByteArray& method)
{
    if (method.isEmpty() || method.size() > 16 || method == "HEAD") {
        return false;
    }
    for (const char c : method) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

} // namespace

HttpsClient::HttpsClient(HttpsOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{ }

HttpsClient::~HttpsClient()
{
    // Sockets report their closing as they are destroyed; nobody here is left to hear it.
    for (HttpsExchange* exchange : findChildren<HttpsExchange*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete exchange;
    }
    for (QSslSocket* socket : findChildren<QSslSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
        socket->disconnect(this);
    }
}

QByteArray HttpsClient::Result::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return QByteArray();
}

bool HttpsClient::send(const HttpsRequest& request, std::function<void(const Result&)> done)
{
    const QUrl url = request.url;
    const QString scheme = url.scheme().toLower();
    const bool https = scheme == QLatin1String("https");
    // The server as the user knows it; the path and query may carry a secret.
    const QString server = url.adjusted(QUrl::RemoveUserInfo).authority();

    if (!url.isValid() || url.host().isEmpty() || (!https && scheme != QLatin1String("http"))) {
        refuse(Failure::InvalidRequest, server, QStringLiteral("Invalid address"), std::move(done));
        return false;
    }
    if (!isValidMethod(request.method)) {
        refuse(
            Failure::InvalidRequest,
            server,
            QStringLiteral("Invalid method: %1").arg(QString::fromLatin1(request.method.left(16).toPercentEncoding())),
            std::move(done));
        return false;
    }
    if (!https && !isLoopback(url.host())) {
        refuse(Failure::NotHttps,
               server,
               QStringLiteral("Plain HTTP to a host other than this computer"),
               std::move(done));
        return false;
    }

    QByteArray invalidHeader;
    const QByteArray bytes = encode(request, invalidHeader);
    if (bytes.isEmpty()) {
        // Only the name: the value may be a secret.
        refuse(
            Failure::InvalidRequest,
            server,
            QStringLiteral("Invalid header: %1").arg(QString::fromLatin1(invalidHeader.left(64).toPercentEncoding())),
            std::move(done));
        return false;
    }

    const std::optional<ProxyChoice> fixed = ProxyChoice::fromEnvironment(url);
    if (fixed && !fixed->error.isEmpty()) {
        // Around the proxy the user set, the request would leave by a way they did not choose.
        refuse(Failure::ProxyFailed, server, fixed->error, std::move(done));
        return false;
    }

    auto pending = std::make_shared<Pending>();
    pending->configuration = request.sslConfiguration;
    pending->configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    pending->url = url;
    pending->server = server;
    pending->bytes = bytes;
    pending->maxReplySize = qMax(0, request.maxReplySize);
    // Options made by hand may leave the limit at 0: the default, not an instant time-out.
    pending->timeoutMs = m_options.timeoutMs > 0 ? m_options.timeoutMs : HttpsOptions::DefaultTimeoutMs;
    pending->since.start();
    pending->done = std::move(done);
    if (fixed || !m_options.desktopProxies) {
        sendThrough(pending, fixed.value_or(ProxyChoice()));
        return true;
    }
    // The desktop's answer comes later; the time limit runs meanwhile.
    m_options.desktopProxies(
        ProxyChoice::lookupAddress(url), [client = QPointer<HttpsClient>(this), pending](const QStringList& proxies) {
            if (!client) {
                return;
            }
            const ProxyChoice choice = ProxyChoice::fromDesktop(proxies);
            if (!choice.error.isEmpty()) {
                client->refuse(Failure::ProxyFailed, pending->server, choice.error, std::move(pending->done));
                return;
            }
            client->sendThrough(pending, choice);
        });
    return true;
}

void HttpsClient::sendThrough(const std::shared_ptr<Pending>& pending, const ProxyChoice& proxy)
{
    const QUrl& url = pending->url;
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    pending->proxy = proxy.proxy;
    // A connection trusts the roots it was opened with, and goes the way it was opened: another
    // set of them, or another proxy, needs its own.
    pending->key = QStringLiteral("%1://%2:%3 %4 %5")
                       .arg(url.scheme().toLower(), url.host().toLower())
                       .arg(url.port(https ? 443 : 80))
                       .arg(m_options.caFile,
                            proxy.proxy.type() == QNetworkProxy::NoProxy
                                ? QString()
                                : proxy.proxy.user() + QLatin1Char('@') + ProxyChoice::displayName(proxy.proxy));
    startExchange(pending, connection(pending));
}

void HttpsClient::startExchange(const std::shared_ptr<Pending>& pending, QSslSocket* socket)
{
    auto* exchange = new HttpsExchange(socket, pending->bytes, pending->maxReplySize, this);
    connect(exchange, &HttpsExchange::finished, this, [this, exchange, pending] { finish(exchange, pending); });
    // The time limit runs from the first try, whatever connection the request goes on.
    exchange->start(qMax<qint64>(1, pending->timeoutMs - pending->since.elapsed()));
}

QByteArray HttpsClient::encode(const HttpsRequest& request, QByteArray& invalidHeader)
{
    const QUrl& url = request.url;
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/')) {
        target.prepend('/');
    }
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    if (url.port() != -1) {
        host += ':' + QByteArray::number(url.port());
    }
    const bool hasBody = request.method != "GET";
    QByteArray bytes = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& header : request.headers) {
        if (!isValidHeader(header.first, header.second)) {
            invalidHeader = header.first;
            return QByteArray();
        }
        if (!ConnectionHeaders.contains(header.first.toLower())) {
            bytes += header.first + ": " + header.second + "\r\n";
        }
    }
    if (hasBody) {
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    }
    if (!request.hasHeader("Accept")) {
        bytes += "Accept: application/json\r\n";
    }
    if (!request.hasHeader("User-Agent")) {
        bytes += "User-Agent: Corvala/" CORVALA_APP_VERSION "\r\n";
    }
    bytes += "Connection: keep-alive\r\n\r\n";
    if (hasBody) {
        bytes += request.body;
    }
    return bytes;
}

QSslSocket* HttpsClient::connection(const std::shared_ptr<Pending>& pending)
{
    const auto kept = m_idle.find(pending->key);
    if (kept == m_idle.end()) {
        return newConnection(pending);
    }
    const Idle idle = *kept;
    m_idle.erase(kept);
    if (idle.socket) {
        idle.socket->disconnect(this);
        // The exchange looks again for a close that has not reached the event loop yet, just
        // before it writes the request.
        if (idle.configuration == pending->configuration && !idle.since.hasExpired(idle.limitMs)
            && idle.socket->state() == QAbstractSocket::ConnectedState) {
            return idle.socket;
        }
        idle.socket->abort();
        idle.socket->deleteLater();
    }
    return newConnection(pending);
}

QSslSocket* HttpsClient::newConnection(const std::shared_ptr<Pending>& pending)
{
    const QUrl& url = pending->url;
    auto* socket = new QSslSocket(this);
    // One read takes no more than this off the connection, however fast the server sends: the
    // parser refuses a flood within it and the event loop, deadline included, keeps its turn.
    socket->setReadBufferSize(ReadBufferSize);
    const QString& key = pending->key;
    QSslConfiguration resumable = pending->configuration;
    resumable.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    resumable.setSessionTicket(m_sessions.value(key));
    socket->setSslConfiguration(resumable);
    // TLS 1.3 hands its tickets over after the handshake; earlier versions in it.
    const auto keepSession = [this, key, socket] {
        const QByteArray session = socket->sslConfiguration().sessionTicket();
        if (!session.isEmpty()) {
            m_sessions.insert(key, session);
        }
    };
    connect(socket, &QSslSocket::encrypted, this, keepSession);
    connect(socket, &QSslSocket::newSessionTicketReceived, this, keepSession);
    // Set always: the application-wide default must not choose another way behind the client's back.
    socket->setProxy(pending->proxy);
    if (!m_extraRootsRead) {
        m_extraRootsRead = true;
        m_extraRoots = m_options.extraRoots ? m_options.extraRoots() : QList<QSslCertificate>();
    }
    trustExtraRoots(*socket, m_extraRoots);
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // The URL's host names the server for SNI and for the certificate check.
        socket->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)), url.host());
    } else {
        socket->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    }
    return socket;
}

void HttpsClient::finish(HttpsExchange* exchange, const std::shared_ptr<Pending>& pending)
{
    Result result;
    result.server = pending->server;
    if (pending->proxy.type() != QNetworkProxy::NoProxy && pending->proxy.type() != QNetworkProxy::DefaultProxy) {
        result.proxy = ProxyChoice::displayName(pending->proxy);
    }
    QSslSocket* socket = exchange->socket();
    exchange->deleteLater();
    if (exchange->stale()) {
        // The server closed the kept connection before the request was written on it: nothing
        // of it was sent, and it goes once on a new connection. A new one is never stale.
        if (socket) {
            socket->deleteLater();
        }
        startExchange(pending, newConnection(pending));
        return;
    }
    if (exchange->failure() == Failure::None) {
        const HttpReplyParser& reply = exchange->reply();
        result.status = reply.status();
        result.headers = reply.headers();
        result.body = reply.body();
        result.detail = QString::fromLatin1(reply.statusLine());
        if (socket && exchange->reusable()) {
            keepIdle(pending->key, socket, pending->configuration, exchange->idleLimitMs(IdleLimitMs));
        } else if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    } else {
        result.failure = exchange->failure();
        result.detail = exchange->detail();
        if (socket) {
            socket->deleteLater();
        }
    }
    // Later, from the event loop: the caller may well send its next request from `done`.
    QMetaObject::invokeMethod(
        this, [done = pending->done, result] { done(result); }, Qt::QueuedConnection);
}

void HttpsClient::keepIdle(const QString& key, QSslSocket* socket, const QSslConfiguration& configuration, int limitMs)
{
    // Looked up without making an empty entry: a default TLS configuration costs more than the rest.
    const auto kept = m_idle.constFind(key);
    if (kept != m_idle.constEnd() && kept->socket) {
        // One idle connection per server is enough.
        socket->abort();
        socket->deleteLater();
        return;
    }
    QElapsedTimer since;
    since.start();
    m_idle.insert(key, Idle{socket, configuration, since, limitMs});
    // Closed by the server, or a word nobody asked for: either way it carries no request again.
    connect(socket, &QSslSocket::disconnected, this, [this, key] { dropIdle(key); });
    connect(socket, &QSslSocket::readyRead, this, [this, key] { dropIdle(key); });
    // A TLS close_notify may come well before the TCP close.
    connect(socket, &QSslSocket::errorOccurred, this, [this, key] { dropIdle(key); });
}

void HttpsClient::dropIdle(const QString& key)
{
    const Idle idle = m_idle.take(key);
    if (idle.socket) {
        idle.socket->disconnect(this);
        idle.socket->abort();
        idle.socket->deleteLater();
    }
}

void HttpsClient::refuse(Failure failure,
                         const QString& server,
                         const QString& detail,
                         std::function<void(const Result&)> done)
{
    Result result;
    result.failure = failure;
    result.detail = detail;
    result.server = server;
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}
