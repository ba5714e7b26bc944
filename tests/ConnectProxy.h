// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

// An HTTP proxy on 127.0.0.1 that opens CONNECT tunnels, as a company's proxy does. It notes the
// target and the credentials of every CONNECT, may ask for credentials (407) first, or refuse.
class ConnectProxy : public QTcpServer
{
    Q_OBJECT

public:
    explicit ConnectProxy(QObject* parent = nullptr);

    bool start();
    // "127.0.0.1:PORT"
    QByteArray hostAndPort() const;

    // Asks for "user:password" with Basic authentication until a CONNECT carries it.
    void requireCredentials(const QByteArray& userAndPassword) { m_credentials = userAndPassword; }
    // Answers every CONNECT with this status (403, 502, ...) and closes; 0 opens the tunnels.
    void refuseWith(int status) { m_refusal = status; }
    // Takes every CONNECT and never answers it.
    void stayQuiet() { m_quiet = true; }

    // "host:port" of every CONNECT, in order, whatever its answer.
    QList<QByteArray> targets() const { return m_targets; }
    // The Proxy-Authorization of every CONNECT, empty where it had none.
    QList<QByteArray> authorizations() const { return m_authorizations; }

signals:
    void tunnelOpened(const QByteArray& target);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void readHead(QTcpSocket* client);
    void openTunnel(QTcpSocket* client, const QByteArray& target, const QByteArray& early);

    QByteArray m_credentials;
    int m_refusal = 0;
    bool m_quiet = false;
    QList<QByteArray> m_targets;
    QList<QByteArray> m_authorizations;
};
