// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectProxy.h"

#include <QTcpSocket>

namespace {

// A head longer than this is no CONNECT of a client under test.
constexpr int MaxHeadSize = 16 * 1024;

} // namespace

ConnectProxy::ConnectProxy(QObject* parent)
    : QTcpServer(parent)
{ }

bool ConnectProxy::start()
{
    // No port is given, so the system picks a free one; hostAndPort() is meaningful only after
    // this succeeds.
    return listen(QHostAddress::LocalHost);
}

QByteArray ConnectProxy::hostAndPort() const
{
    return "127.0.0.1:" + QByteArray::number(serverPort());
}

// Takes over the raw descriptor, so connections are served here and never reach the server's
// pending queue.
void ConnectProxy::incomingConnection(qintptr socketDescriptor)
{
    auto* client = new QTcpSocket(this);
    if (!client->setSocketDescriptor(socketDescriptor)) {
        delete client;
        return;
    }
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QTcpSocket::readyRead, this, [this, client] { readHead(client); });
}

void ConnectProxy::readHead(QTcpSocket* client)
{
    // A head may arrive in several pieces, so the unfinished part is kept as a property on the
    // socket until the blank line comes.
    QByteArray head = client->property("head").toByteArray() + client->readAll();
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > MaxHeadSize) {
            client->abort();
        } else {
            client->setProperty("head", head);
        }
        return;
    }
    // Bytes after the head belong to the tunnel.
    const QByteArray early = head.mid(end + 4);
    // Emptied so that a second CONNECT on the same connection, sent after a 407, starts from a
    // fresh head.
    client->setProperty("head", QByteArray());
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    QByteArray authorization;
    for (const QByteArray& line : lines.mid(1)) {
        const int colon = line.indexOf(':');
        // Header names are compared without regard to case, and the last matching line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "proxy-authorization") {
            authorization = line.mid(colon + 1).trimmed();
        }
    }
    // A valid request line has three parts, as in "CONNECT host:443 HTTP/1.1".
    if (requestLine.value(0) != "CONNECT" || requestLine.size() != 3) {
        client->write("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    const QByteArray target = requestLine.value(1);
    // Both lists grow together and before any answer is chosen, so equal indexes describe the same
    // CONNECT. After that, silence comes before the credentials check, and that before a refusal.
    m_targets.append(target);
    m_authorizations.append(authorization);
    if (m_quiet) {
        return;
    }
    if (!m_credentials.isEmpty() && authorization != "Basic " + m_credentials.toBase64()) {
        // The connection stays open for the CONNECT with credentials.
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                      "Proxy-Authenticate: Basic realm=\"test proxy\"\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (m_refusal != 0) {
        client->write("HTTP/1.1 " + QByteArray::number(m_refusal)
                      + " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    openTunnel(client, target, early);
}

void ConnectProxy::openTunnel(QTcpSocket* client, const QByteArray& target, const QByteArray& early)
{
    // From here on the client's bytes are tunnel data, which readHead() must not parse.
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:443"
    // gives host "::1" and port 443.
    const int colon = target.lastIndexOf(':');
    QByteArray host = target.left(colon);
    if (host.startsWith('[') && host.endsWith(']')) {
        host = host.mid(1, host.size() - 2);
    }
    // A child of the client socket, so it is deleted along with it.
    auto* upstream = new QTcpSocket(client);
    connect(upstream, &QTcpSocket::connected, this, [this, client, upstream, early, target] {
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // Sends what came with the head, then what the client sent while the connection was being
        // made. The relays are connected only afterwards, which keeps the bytes in order.
        upstream->write(early + client->readAll());
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        emit tunnelOpened(target);
    });
    connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
        // Passes on the last bytes before closing; disconnectFromHost() waits until pending data
        // is written.
        client->write(upstream->readAll());
        client->disconnectFromHost();
    });
    connect(upstream, &QTcpSocket::errorOccurred, client, [client, upstream] {
        // Once the tunnel is connected, a 502 would land in the middle of its data, so it is sent
        // only for a connection that is not up.
        if (upstream->state() != QAbstractSocket::ConnectedState) {
            client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
        }
    });
    connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    // Started last, when the handlers for success, failure and closing are all in place.
    upstream->connectToHost(QString::fromLatin1(host), target.mid(colon + 1).toUShort());
}
