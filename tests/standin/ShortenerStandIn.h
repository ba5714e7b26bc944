// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QVector>

#include <optional>

// A local HTTPS stand-in for the shortening services, listening on 127.0.0.1. It answers every
// API Corvala speaks as its service does, unless a test has scripted the next replies, and records
// every request it reads:
//   Bitly     GET "/v3/shorten", POST "/v4/shorten"
//   Shlink    POST "[prefix]/rest/v3/short-urls"   short links https://s.test/...
//   YOURLS    POST "[prefix]/yourls-api.php"       short links https://y.test/...
//   Kutt      POST "[prefix]/api/v2/links"         short links https://k.test/...
//   is.gd     GET "[prefix]/create.php"            short links https://is.gd/...
// A link sent twice is "already shortened" where the service says so (YOURLS: HTTP 400 with the
// link, Kutt: 200 in place of 201).
class ShortenerStandIn : public QTcpServer
{
    Q_OBJECT

public:
    enum class Mode {
        Answer, // send `status` and `body` after `delayMs`
        NoAnswer, // read the request and keep the connection open without a word
        Drop, // read the request and close the connection at once
        Trickle, // send the reply one byte every `delayMs`
        Chunked, // send the body in chunks of 1000 bytes, after `delayMs`
        UntilClose, // send the body without a length and close the connection after it
        Truncate, // send the head and half the body, then close the connection
        Raw, // send `body` as the whole reply, head included, as it is, after `delayMs`
    };

    enum class CertificateKind {
        Valid,
        Expired, // valid for 127.0.0.1 and localhost, but only in 2020
        OtherName, // valid, but for "other.invalid"
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        Mode mode = Mode::Answer;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query; // as sent, still percent-encoded
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit ShortenerStandIn(QObject* parent = nullptr);

    // Listens on 127.0.0.1 (any free port when `port` is 0) with the given PEM files.
    bool listen(const QString& certificatePath, const QString& keyPath, quint16 port = 0);
    // Listens on 127.0.0.1 for plain HTTP.
    bool listenPlain(quint16 port = 0);

    // Scripted replies are used in order, one per request; after them the service's own answers.
    void enqueue(const Reply& reply);
    // Used instead of the service's own answers once the script is used up.
    void setFallback(const Reply& reply);
    // Keeps connections open after a reply, as the real service does (default: one request each).
    void setKeepAlive(bool keepAlive);
    // With keep-alive: announces "Keep-Alive: timeout=SECONDS" and, when `closes`, closes a
    // connection idle that long, as servers do; idleTimeReached() tells each time either way.
    // 0: says nothing and keeps connections open.
    void setKeepAliveTimeout(int seconds, bool closes = true);
    // Requests without this key get the service's own refusal: Bitly "Bearer TOKEN" (v4) or
    // "access_token" (v3), Shlink "X-Api-Key", YOURLS "signature", Kutt "X-API-KEY" (is.gd has
    // none). Empty: any key.
    void setExpectedToken(const QByteArray& token);
    // Closes every open connection at once, as a server whose idle time ran out does.
    void closeConnections();

    const QVector<Request>& requests() const { return m_requests; }
    // The service's own answer to a request; it remembers the links it shortened.
    Reply serviceReply(const Request& request);
    // One value of a form body or query, decoded as a server does ("+" is a space).
    static QByteArray formValue(const QByteArray& encoded, const QByteArray& name);
    // Connections accepted so far.
    int connectionCount() const { return m_connectionCount; }

    // A self-signed certificate for 127.0.0.1 and localhost, made with openssl.
    static bool createCertificate(const QString& certificatePath,
                                  const QString& keyPath,
                                  CertificateKind kind = CertificateKind::Valid);
    // The script format of the standalone stand-in: a JSON array of
    // {"status": 200, "body": "...", "body_size": 0, "delay_ms": 0, "mode": "answer" | "no-answer" |
    // "drop" | "trickle" | "chunked" | "until-close" | "truncate" | "raw"}; "body_size" pads the body with
    // spaces to that many bytes.
    static std::optional<QVector<Reply>> parseScript(const QByteArray& json);
    static QByteArray toJson(const Request& request);

signals:
    void requestReceived(const ShortenerStandIn::Request& request);
    // A kept connection has been idle for the announced time.
    void idleTimeReached();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void respond(class QSslSocket* socket, const Request& request);
    bool acceptsToken(const QByteArray& token) const;
    // True when the service shortened `longUrl` before; from now on it has.
    bool isKnown(const QByteArray& service, const QString& longUrl);
    Reply bitlyV3Reply(const Request& request) const;
    Reply bitlyV4Reply(const Request& request) const;
    Reply shlinkReply(const Request& request) const;
    Reply yourlsReply(const Request& request);
    Reply kuttReply(const Request& request);
    Reply isgdReply(const Request& request) const;
    static QString shortCode(const QString& longUrl);

    QSslCertificate m_certificate;
    QSslKey m_key;
    QVector<Reply> m_script;
    std::optional<Reply> m_fallback;
    QByteArray m_expectedToken;
    QSet<QString> m_known;
    QVector<Request> m_requests;
    bool m_keepAlive = false;
    int m_keepAliveSeconds = 0;
    bool m_closesIdle = true;
    int m_connectionCount = 0;
};
