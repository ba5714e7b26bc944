// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpReplyParser.h"
#include "HttpsClient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>

class QSslSocket;

// One request and its reply on one connection, within a deadline. Whatever goes wrong ends the
// exchange with a failure; the request is never sent a second time.
class HttpsExchange : public QObject
{
    Q_OBJECT

public:
    // `socket` is either connected and idle (a kept connection) or being connected; the request,
    // head and body, is written once it is up.
    HttpsExchange(QSslSocket* socket, QByteArray request, int maxReplySize, QObject* parent = nullptr);

    void start(int timeoutMs);

    HttpsClient::Failure failure() const { return m_failure; }
    // Qt's text of the failure, for the log.
    QString detail() const { return m_detail; }
    const HttpReplyParser& reply() const { return m_reply; }
    QSslSocket* socket() const { return m_socket; }
    // True when the connection may carry the next request.
    bool reusable() const;
    // How long the connection may wait idle for the next request: a little less than the server's
    // "Keep-Alive: timeout=N" says, so a request never meets its close on the way; `fallbackMs`
    // when the server says nothing.
    int idleLimitMs(int fallbackMs) const;
    static int idleLimitMs(const QByteArray& keepAlive, int fallbackMs);
    // True when a kept connection turned out closed, or spoke unasked, before the request was
    // written on it: the request may go on a new connection instead.
    bool stale() const { return m_stale; }

signals:
    void finished();

private:
    void onConnected();
    void send();
    void read();
    void onClosed();
    void onError();
    void complete();
    void fail(HttpsClient::Failure failure, const QString& detail);
    void giveUpKeptConnection();
    // The proxy by its address, never its user or password, and what went wrong there.
    QString proxyDetail() const;
    HttpsClient::Failure authenticationFailure() const;
    void detach();

    QPointer<QSslSocket> m_socket;
    QByteArray m_request;
    HttpReplyParser m_reply;
    int m_maxReplySize;
    QTimer m_deadline;
    QList<QSslError> m_sslErrors;
    HttpsClient::Failure m_failure = HttpsClient::Failure::None;
    QString m_detail;
    bool m_kept = false;
    // TCP, or the proxy's tunnel, is up.
    bool m_connected = false;
    bool m_sent = false;
    bool m_done = false;
    bool m_stale = false;
};
