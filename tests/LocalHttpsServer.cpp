// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpsServer.h"
#include "ShortenerStandIn.h"

#include <QDebug>
#include <QFile>
#include <QSslSocket>

LocalHttpsServer::LocalHttpsServer(QObject* parent)
    : QTcpServer(parent)
{ }

bool LocalHttpsServer::start()
{
    const QString keyPath = m_dir.filePath(QStringLiteral("key.pem"));
    if (!ShortenerStandIn::createCertificate(certificatePath(), keyPath)) {
        qWarning() << "Cannot make the test certificate";
        return false;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath());
    QFile keyFile(keyPath);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot read the test certificate";
        return false;
    }
    m_certificate = certificates.first();
    m_key = QSslKey(&keyFile, QSsl::Ec);
    return !m_key.isNull() && listen(QHostAddress::LocalHost);
}

QString LocalHttpsServer::certificatePath() const
{
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

QUrl LocalHttpsServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LocalHttpsServer::setResponse(int status, const QByteArray& body)
{
    m_status = status;
    m_body = body;
}

void LocalHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    ++m_connectionCount;
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        const QString path = QString::fromLatin1(request.left(request.indexOf("\r\n")).split(' ').value(1));
        m_requestPaths.append(path);
        emit requestReceived(path);
        if (m_hold) {
            return;
        }
        if (!m_redirectPath.isEmpty() && path == m_redirectPath) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + m_redirectLocation
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                      + " Status\r\n"
                        "Content-Type: application/xml\r\n"
                        "Content-Length: "
                      + QByteArray::number(m_body.size())
                      + "\r\n"
                        "Connection: close\r\n\r\n"
                      + m_body);
        socket->disconnectFromHost();
    });
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->startServerEncryption();
}
