// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpsExchange.h"

#include "ProxyChoice.h"
#include <algorithm>

#include <QSslSocket>

namespace {

HttpsClient::Failure tlsFailure(const QList<QSslError>& errors)
{
    // The kinds a user can act on, in order: a certificate out of date (an expired one is not
    // taken as an issuer either, so it is untrusted as well), one nobody vouches for, one for
    // another name.
    for (const QSslError& error : errors) {
        if (error.error() == QSslError::CertificateExpired) {
            return HttpsClient::Failure::CertificateExpired;
        }
    }
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::InvalidCaCertificate:
            return HttpsClient::Failure::UntrustedCertificate;
        default:
            break;
        }
    }
    for (const QSslError& error : errors) {
        if (error.error() == QSslError::HostNameMismatch) {
            return HttpsClient::Failure::CertificateNameMismatch;
        }
    }
    return HttpsClient::Failure::SecureConnectionFailed;
}

} // namespace

HttpsExchange::HttpsExchange(QSslSocket* socket, QByteArray request, int maxReplySize, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_request(std::move(request))
    , m_reply(maxReplySize)
    , m_maxReplySize(maxReplySize)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // Before the tunnel is up only the proxy has been waited for.
        if (!m_connected && m_socket && m_socket->proxy().type() != QNetworkProxy::NoProxy) {
            fail(HttpsClient::Failure::ProxyTimedOut,
                 QStringLiteral("Proxy %1: no tunnel within %2 ms")
                     .arg(ProxyChoice::displayName(m_socket->proxy()))
                     .arg(m_deadline.interval()));
            return;
        }
        fail(HttpsClient::Failure::TimedOut,
             QStringLiteral("No complete reply within %1 ms").arg(m_deadline.interval()));
    });
}

void HttpsExchange::start(int timeoutMs)
{
    m_deadline.start(timeoutMs);
    connect(m_socket, &QSslSocket::connected, this, &HttpsExchange::onConnected);
    connect(m_socket, &QSslSocket::encrypted, this, &HttpsExchange::send);
    connect(m_socket, &QSslSocket::readyRead, this, &HttpsExchange::read);
    connect(m_socket, &QSslSocket::disconnected, this, &HttpsExchange::onClosed);
    connect(m_socket, &QSslSocket::errorOccurred, this, &HttpsExchange::onError);
    connect(m_socket,
            qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors),
            this,
            [this](const QList<QSslError>& errors) { m_sslErrors = errors; });
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        // A kept connection, ready at once.
        m_kept = true;
        m_connected = true;
        QMetaObject::invokeMethod(this, &HttpsExchange::send, Qt::QueuedConnection);
    }
}

bool HttpsExchange::reusable() const
{
    return m_failure == HttpsClient::Failure::None && m_reply.keepAlive() && m_reply.leftover().isEmpty() && m_socket
        && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
}

int HttpsExchange::idleLimitMs(int fallbackMs) const
{
    return idleLimitMs(m_reply.header("keep-alive"), fallbackMs);
}

int HttpsExchange::idleLimitMs(const QByteArray& keepAlive, int fallbackMs)
{
    // "timeout=5, max=100": only the time matters, one request at a time.
    for (const QByteArray& part : keepAlive.split(',')) {
        const QList<QByteArray> pair = part.split('=');
        if (pair.size() != 2 || pair.at(0).trimmed().toLower() != "timeout") {
            continue;
        }
        bool ok = false;
        const qint64 seconds = pair.at(1).trimmed().toLongLong(&ok);
        if (!ok || seconds < 0) {
            return fallbackMs;
        }
        // A day is as long as anyone keeps a connection; the margin covers the way to the server.
        const qint64 ms = std::min<qint64>(seconds, 86400) * 1000;
        return int(ms - std::min<qint64>(1000, ms / 2));
    }
    return fallbackMs;
}

void HttpsExchange::onConnected()
{
    m_connected = true;
    // Without it a request that leaves in two segments waits for the server's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_socket->mode() == QSslSocket::UnencryptedMode) {
        send();
    }
}

void HttpsExchange::send()
{
    if (m_sent || m_done) {
        return;
    }
    if (m_kept) {
        // A close the server sent while the connection was idle may not have reached the event
        // loop yet: look for it now, not after the request has gone out on a dead connection.
        // What it finds reaches the handlers at once, which give the connection up.
        m_socket->waitForReadyRead(0);
        if (m_done) {
            return;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            giveUpKeptConnection();
            return;
        }
    }
    m_sent = true;
    // Head and body in one write, so that they leave together.
    if (m_socket->write(m_request) != m_request.size()) {
        fail(HttpsClient::Failure::NetworkError, m_socket->errorString());
    }
}

void HttpsExchange::read()
{
    if (m_done) {
        return;
    }
    if (m_kept && !m_sent) {
        // Nothing has asked for these bytes yet.
        giveUpKeptConnection();
        return;
    }
    switch (m_reply.feed(m_socket->readAll())) {
    case HttpReplyParser::State::Incomplete:
        break;
    case HttpReplyParser::State::Complete:
        complete();
        break;
    case HttpReplyParser::State::TooLarge:
        fail(HttpsClient::Failure::ReplyTooLarge,
             QStringLiteral("Reply larger than %1 bytes: %2")
                 .arg(m_maxReplySize)
                 .arg(QString::fromLatin1(m_reply.statusLine())));
        break;
    case HttpReplyParser::State::Malformed:
        fail(HttpsClient::Failure::MalformedReply,
             QStringLiteral("Unreadable reply: %1").arg(QString::fromLatin1(m_reply.statusLine())));
        break;
    case HttpReplyParser::State::NotHttp:
        fail(HttpsClient::Failure::NotHttp,
             QStringLiteral("Not an HTTP reply: %1")
                 .arg(QString::fromLatin1(m_reply.leftover().left(32).toPercentEncoding(" /.:"))));
        break;
    case HttpReplyParser::State::Compressed:
        fail(HttpsClient::Failure::CompressedReply,
             QStringLiteral("Reply in a coding nobody asked for: %1, Content-Encoding: %2, Transfer-Encoding: %3")
                 .arg(QString::fromLatin1(m_reply.statusLine()),
                      QString::fromLatin1(m_reply.header("Content-Encoding")),
                      QString::fromLatin1(m_reply.header("Transfer-Encoding"))));
        break;
    }
}

void HttpsExchange::onClosed()
{
    if (m_done) {
        return;
    }
    if (m_kept && !m_sent) {
        giveUpKeptConnection();
        return;
    }
    // What arrived before the close still counts; a body without a length ends here.
    read();
    if (m_done) {
        return;
    }
    if (m_reply.finish() == HttpReplyParser::State::Complete) {
        complete();
        return;
    }
    // A time-out is only what the look for a close on a kept connection left behind.
    const QAbstractSocket::SocketError error = m_socket->error();
    const QString detail = error == QAbstractSocket::UnknownSocketError || error == QAbstractSocket::SocketTimeoutError
        ? QStringLiteral("Connection closed")
        : m_socket->errorString();
    fail(HttpsClient::Failure::ClosedWithoutReply,
         m_reply.started() ? detail + QStringLiteral(" in the middle of the reply") : detail);
}

void HttpsExchange::onError()
{
    if (m_done) {
        return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::SocketTimeoutError) {
        // The look for a close above, which found none; the deadline is a timer of its own.
        return;
    }
    if (m_kept && !m_sent) {
        giveUpKeptConnection();
        return;
    }
    if (!m_connected && m_socket->proxy().type() != QNetworkProxy::NoProxy) {
        // Before the tunnel is up every failure is the proxy's, whatever word Qt has for it
        // (a refused CONNECT is an access error).
        fail(error == QAbstractSocket::ProxyAuthenticationRequiredError ? authenticationFailure()
                                                                        : HttpsClient::Failure::ProxyFailed,
             proxyDetail());
        return;
    }
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        onClosed();
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(HttpsClient::Failure::HostNotFound, m_socket->errorString());
        return;
    case QAbstractSocket::ConnectionRefusedError:
        fail(HttpsClient::Failure::ConnectionRefused, m_socket->errorString());
        return;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        fail(authenticationFailure(), proxyDetail());
        return;
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        fail(HttpsClient::Failure::ProxyFailed, proxyDetail());
        return;
    case QAbstractSocket::SslHandshakeFailedError: {
        // OpenSSL's words when the first bytes back are no TLS record, most often a plain HTTP
        // server answering the hello with an error page.
        if (m_sslErrors.isEmpty() && m_socket->errorString().contains(QLatin1String("wrong version number"))) {
            fail(HttpsClient::Failure::NoHttpsOnPort, m_socket->errorString());
            return;
        }
        QStringList reasons;
        for (const QSslError& sslError : qAsConst(m_sslErrors)) {
            reasons.append(sslError.errorString());
        }
        if (reasons.isEmpty()) {
            reasons.append(m_socket->errorString());
        }
        fail(tlsFailure(m_sslErrors), reasons.join(QStringLiteral("; ")));
        return;
    }
    default:
        fail(HttpsClient::Failure::NetworkError, m_socket->errorString());
        return;
    }
}

HttpsClient::Failure HttpsExchange::authenticationFailure() const
{
    // Credentials were sent, and the proxy asked again: it refused them.
    return m_socket->proxy().user().isEmpty() ? HttpsClient::Failure::ProxyAuthenticationRequired
                                              : HttpsClient::Failure::ProxyCredentialsRefused;
}

QString HttpsExchange::proxyDetail() const
{
    return QStringLiteral("Proxy %1: %2").arg(ProxyChoice::displayName(m_socket->proxy()), m_socket->errorString());
}

void HttpsExchange::complete()
{
    m_done = true;
    m_deadline.stop();
    detach();
    emit finished();
}

void HttpsExchange::fail(HttpsClient::Failure failure, const QString& detail)
{
    m_done = true;
    m_failure = failure;
    m_detail = detail;
    m_deadline.stop();
    detach();
    // A connection that failed carries nothing more.
    if (m_socket) {
        m_socket->abort();
    }
    emit finished();
}

void HttpsExchange::giveUpKeptConnection()
{
    m_stale = true;
    fail(HttpsClient::Failure::ClosedWithoutReply, QStringLiteral("Kept connection closed before the request"));
}

void HttpsExchange::detach()
{
    if (m_socket) {
        m_socket->disconnect(this);
    }
}
