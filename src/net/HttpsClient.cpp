#include "HttpsClient.h"

#include "BuildConfig.h"
#include "DeploymentConfig.h"
#include "ExtraRoots.h"
#include "HttpsExchange.h"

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

bool hasHeader(const QNetworkRequest& request, const QByteArray& name)
{
    for (const QByteArray& own : request.rawHeaderList()) {
        if (own.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

HttpsClient::HttpsClient(QObject* parent)
    : QObject(parent)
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

bool HttpsClient::send(const ShortenerRequest& shortenerRequest, std::function<void(const Result&)> done)
{
    const QNetworkRequest& request = shortenerRequest.request;
    const DeploymentConfig& deployment = DeploymentConfig::current();
    const QUrl url = request.url();
    const QString scheme = url.scheme().toLower();
    const bool https = scheme == QLatin1String("https");
    // The server as the user knows it; the path and query may carry a secret.
    const QString server = url.adjusted(QUrl::RemoveUserInfo).authority();

    if (!url.isValid() || url.host().isEmpty() || (!https && scheme != QLatin1String("http"))) {
        refuse(Failure::InvalidRequest, server, QStringLiteral("Invalid address"), std::move(done));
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
    const QByteArray bytes = encode(shortenerRequest, request, invalidHeader);
    if (bytes.isEmpty()) {
        // Only the name: the value may be a secret.
        refuse(
            Failure::InvalidRequest,
            server,
            QStringLiteral("Invalid header: %1").arg(QString::fromLatin1(invalidHeader.left(64).toPercentEncoding())),
            std::move(done));
        return false;
    }

    auto pending = std::make_shared<Pending>();
    pending->configuration = request.sslConfiguration();
    pending->configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // A connection trusts the roots it was opened with: another set of them needs its own.
    pending->key = QStringLiteral("%1://%2:%3 %4")
                       .arg(scheme, url.host().toLower())
                       .arg(url.port(https ? 443 : 80))
                       .arg(deployment.caCertsPath);
    pending->url = url;
    pending->server = server;
    pending->bytes = bytes;
    // A configuration made by hand may leave the limit at 0: the default, not an instant time-out.
    pending->timeoutMs
        = deployment.timeoutMs > 0 ? deployment.timeoutMs : QByteArray(CORVALA_DEFAULT_TIMEOUT_MS).toInt();
    pending->since.start();
    pending->done = std::move(done);
    startExchange(pending, connection(pending->key, url, pending->configuration));
    return true;
}

void HttpsClient::startExchange(const std::shared_ptr<Pending>& pending, QSslSocket* socket)
{
    auto* exchange = new HttpsExchange(socket, pending->bytes, this);
    connect(exchange, &HttpsExchange::finished, this, [this, exchange, pending] { finish(exchange, pending); });
    // The time limit runs from the first try, whatever connection the request goes on.
    exchange->start(qMax<qint64>(1, pending->timeoutMs - pending->since.elapsed()));
}

QByteArray
HttpsClient::encode(const ShortenerRequest& shortenerRequest, const QNetworkRequest& request, QByteArray& invalidHeader)
{
    const QUrl url = request.url();
    const QByteArray method = shortenerRequest.usePost ? "POST" : "GET";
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
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const QByteArray& name : request.rawHeaderList()) {
        const QByteArray value = request.rawHeader(name);
        if (!isValidHeader(name, value)) {
            invalidHeader = name;
            return QByteArray();
        }
        if (!ConnectionHeaders.contains(name.toLower())) {
            bytes += name + ": " + value + "\r\n";
        }
    }
    if (shortenerRequest.usePost) {
        bytes += "Content-Length: " + QByteArray::number(shortenerRequest.body.size()) + "\r\n";
    }
    if (!hasHeader(request, "Accept")) {
        bytes += "Accept: application/json\r\n";
    }
    if (!hasHeader(request, "User-Agent")) {
        bytes += "User-Agent: Corvala/" CORVALA_APP_VERSION "\r\n";
    }
    bytes += "Connection: keep-alive\r\n\r\n";
    if (shortenerRequest.usePost) {
        bytes += shortenerRequest.body;
    }
    return bytes;
}

QSslSocket* HttpsClient::connection(const QString& key, const QUrl& url, const QSslConfiguration& configuration)
{
    const Idle idle = m_idle.take(key);
    if (idle.socket) {
        idle.socket->disconnect(this);
        // The exchange looks again for a close that has not reached the event loop yet, just
        // before it writes the request.
        if (idle.configuration == configuration && !idle.since.hasExpired(idle.limitMs)
            && idle.socket->state() == QAbstractSocket::ConnectedState) {
            return idle.socket;
        }
        idle.socket->abort();
        idle.socket->deleteLater();
    }
    return newConnection(key, url, configuration);
}

QSslSocket* HttpsClient::newConnection(const QString& key, const QUrl& url, const QSslConfiguration& configuration)
{
    auto* socket = new QSslSocket(this);
    // One read takes no more than this off the connection, however fast the server sends: the
    // parser refuses a flood within it and the event loop, deadline included, keeps its turn.
    socket->setReadBufferSize(ReadBufferSize);
    QSslConfiguration resumable = configuration;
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
    trustExtraRoots(*socket, DeploymentConfig::current().extraCaCertificates());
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
    QSslSocket* socket = exchange->socket();
    exchange->deleteLater();
    if (exchange->stale()) {
        // The server closed the kept connection before the request was written on it: nothing
        // of it was sent, and it goes once on a new connection. A new one is never stale.
        if (socket) {
            socket->deleteLater();
        }
        startExchange(pending, newConnection(pending->key, pending->url, pending->configuration));
        return;
    }
    if (exchange->failure() == Failure::None) {
        const HttpReplyParser& reply = exchange->reply();
        result.status = reply.status();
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
        result.errorText = failureText(result.failure, pending->server, result.detail);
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
    if (m_idle.value(key).socket) {
        // One idle connection per server is enough.
        socket->abort();
        socket->deleteLater();
        return;
    }
    Idle& idle = m_idle[key];
    idle.socket = socket;
    idle.configuration = configuration;
    idle.since.start();
    idle.limitMs = limitMs;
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
    result.errorText = failureText(failure, server, detail);
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

QString HttpsClient::failureText(Failure failure, const QString& server, const QString& reason)
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::InvalidRequest:
        return tr("The request to the shortening service at %1 was not sent: it is not valid.").arg(server);
    case Failure::NotHttps:
        return tr("The shortening service at %1 was not contacted: its address does not use HTTPS.").arg(server);
    case Failure::HostNotFound:
        return tr("The server %1 of the shortening service was not found.").arg(server);
    case Failure::ConnectionRefused:
        return tr("The shortening service at %1 refused the connection.").arg(server);
    case Failure::UntrustedCertificate:
        return tr("The shortening service at %1 presented a certificate that is not trusted.").arg(server);
    case Failure::CertificateNameMismatch:
        return tr("The shortening service at %1 presented a certificate for another name.").arg(server);
    case Failure::CertificateExpired:
        return tr("The shortening service at %1 presented an expired certificate.").arg(server);
    case Failure::SecureConnectionFailed:
        return tr("The secure connection to the shortening service at %1 failed: %2.").arg(server, reason);
    case Failure::TimedOut:
        return tr("The shortening service did not answer in time.");
    case Failure::ClosedWithoutReply:
        return tr("The shortening service at %1 closed the connection without a complete reply.").arg(server);
    case Failure::ReplyTooLarge:
        return tr("The shortening service sent a reply that is too large.");
    case Failure::MalformedReply:
        return tr("The shortening service at %1 sent a malformed reply.").arg(server);
    case Failure::NotHttp:
        return tr("The shortening service at %1 sent a reply that is not HTTP.").arg(server);
    case Failure::CompressedReply:
        return tr("The shortening service at %1 sent a compressed reply that was not asked for.").arg(server);
    case Failure::NoHttpsOnPort:
        return tr("The shortening service at %1 does not speak HTTPS on this port.").arg(server);
    case Failure::NetworkError:
        return tr("The connection to the shortening service at %1 failed: %2.").arg(server, reason);
    }
    return QString();
}
