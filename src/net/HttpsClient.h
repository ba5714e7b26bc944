// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsOptions.h"
#include "HttpsRequest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class HttpsExchange;
struct ProxyChoice;
class QSslSocket;

// Sends HTTPS requests and hands back the whole reply: a small HTTP/1.1 client of its own, so that
// a request is sent at most once. Qt's HTTP layer sends a request again when the server closes the
// connection without answering, and a request may cost the user something at the server each time
// it arrives. One idle connection per server is kept for the next request.
class HttpsClient : public QObject
{
    Q_OBJECT

public:
    // A reply body beyond this is not read, unless the request allows more.
    static constexpr int MaxReplySize = HttpsRequest::DefaultMaxReplySize;
    // An idle connection older than this is not used again when the server did not say how long
    // it keeps one ("Keep-Alive: timeout=N"): it or a router on the way may have dropped it without
    // a word, and a request sent on it would wait for the deadline.
    static constexpr int IdleLimitMs = 30000;

    enum class Failure {
        None,
        InvalidRequest,
        NotHttps,
        HostNotFound,
        ConnectionRefused,
        UntrustedCertificate,
        CertificateNameMismatch,
        CertificateExpired,
        SecureConnectionFailed,
        TimedOut,
        ClosedWithoutReply,
        ReplyTooLarge,
        MalformedReply,
        NotHttp,
        CompressedReply,
        // The server answered the TLS handshake with something else, most often plain HTTP.
        NoHttpsOnPort,
        // The proxy of the environment or the desktop could not be used, or refused the tunnel.
        ProxyFailed,
        ProxyAuthenticationRequired,
        // The proxy turned down the user name and password its address carries.
        ProxyCredentialsRefused,
        // The proxy did not open the tunnel in time.
        ProxyTimedOut,
        NetworkError,
    };

    struct Result
    {
        // 0 when no HTTP reply was read; then `failure` says why.
        int status = 0;
        // The headers of the final reply, in their order.
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Failure failure = Failure::None;
        // The server as the user knows it (host and port), never the path or query: whoever
        // shows a failure names it with its own words.
        QString server;
        // The proxy the request went through (host and port), empty when it went direct.
        QString proxy;
        // For the log: Qt's error text, or the status line of a reply. It may quote a secret.
        QString detail;

        // The value of the first header of that name (case-insensitive), empty when there is none.
        QByteArray header(const QByteArray& name) const;
    };

    explicit HttpsClient(HttpsOptions options, QObject* parent = nullptr);
    ~HttpsClient() override;

    // Sends `request` once, within the time limit of the options, trusting their extra roots, through
    // the proxy of the environment or the desktop (ProxyChoice). `done` is called exactly once, later,
    // from the event loop, unless this client is destroyed first. False when the request was refused
    // before anything was sent.
    bool send(const HttpsRequest& request, std::function<void(const Result&)> done);

private:
    struct Idle
    {
        QPointer<QSslSocket> socket;
        QSslConfiguration configuration;
        QElapsedTimer since;
        int limitMs = IdleLimitMs;
    };

    // One request from send() to its outcome.
    struct Pending
    {
        QString key;
        QUrl url;
        QString server;
        QSslConfiguration configuration;
        QNetworkProxy proxy;
        QByteArray bytes;
        int maxReplySize = MaxReplySize;
        int timeoutMs = 0;
        QElapsedTimer since;
        std::function<void(const Result&)> done;
    };

    // Head and body as they go on the wire; empty, with the header's name, when a header would
    // break the request into other lines.
    static QByteArray encode(const HttpsRequest& request, QByteArray& invalidHeader);
    QSslSocket* connection(const std::shared_ptr<Pending>& pending);
    QSslSocket* newConnection(const std::shared_ptr<Pending>& pending);
    // Goes on once the proxy is known.
    void sendThrough(const std::shared_ptr<Pending>& pending, const ProxyChoice& proxy);
    void startExchange(const std::shared_ptr<Pending>& pending, QSslSocket* socket);
    void finish(HttpsExchange* exchange, const std::shared_ptr<Pending>& pending);
    void keepIdle(const QString& key, QSslSocket* socket, const QSslConfiguration& configuration, int limitMs);
    void dropIdle(const QString& key);
    void refuse(Failure failure, const QString& server, const QString& detail, std::function<void(const Result&)> done);

    const HttpsOptions m_options;
    bool m_extraRootsRead = false;
    QList<QSslCertificate> m_extraRoots;
    QHash<QString, Idle> m_idle;
    // The last TLS session of each server, so a new connection resumes it: one round trip less,
    // and no certificate check. Kept in memory only.
    QHash<QString, QByteArray> m_sessions;
};
