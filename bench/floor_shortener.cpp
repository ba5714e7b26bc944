// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of copy to short link: a bare program that reads each copied link from the X clipboard,
// sends one HTTPS request for it on a kept connection to the stand-in of the service, and puts the
// link of the reply on the clipboard. What Corvala takes beyond this per link is its own.
// Reads CORVALA_BITLY_HOST (host:port), CORVALA_BITLY_TOKEN and CORVALA_CA_CERTS as Corvala does;
// prints "ready" once it watches the clipboard.
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QByteArray hostPort = qgetenv("CORVALA_BITLY_HOST");
    const QString host = QString::fromLatin1(hostPort.left(hostPort.lastIndexOf(':')));
    const auto port = quint16(hostPort.mid(hostPort.lastIndexOf(':') + 1).toUInt());
    const QByteArray token = qgetenv("CORVALA_BITLY_TOKEN");
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QString::fromLocal8Bit(qgetenv("CORVALA_CA_CERTS")));

    QClipboard* clipboard = QGuiApplication::clipboard();
    QSslSocket socket;
    socket.setSslConfiguration(configuration);
    QByteArray pending;
    QByteArray received;
    QString written;

    const auto sendPending = [&] {
        if (!pending.isEmpty() && socket.isEncrypted()) {
            socket.write(pending);
            pending.clear();
        }
    };
    QObject::connect(&socket, &QSslSocket::encrypted, sendPending);
    QObject::connect(&socket, &QSslSocket::readyRead, [&] {
        received += socket.readAll();
        const int end = received.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const int at = received.toLower().indexOf("content-length:");
        const int length = at < 0 ? 0 : received.mid(at + 15, received.indexOf('\r', at) - at - 15).trimmed().toInt();
        if (received.size() < end + 4 + length) {
            return;
        }
        const QByteArray body = received.mid(end + 4, length);
        received.clear();
        written = QJsonDocument::fromJson(body).object().value(QStringLiteral("link")).toString();
        if (!written.isEmpty()) {
            clipboard->setText(written);
        }
    });
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        if (clipboard->ownsClipboard()) {
            return;
        }
        const QString text = clipboard->text();
        if (text == written || !text.startsWith(QLatin1String("https://"))) {
            return;
        }
        const QByteArray body = "{\"long_url\":"
            + QJsonDocument(QJsonObject{{QStringLiteral("x"), text}}).toJson(QJsonDocument::Compact).mid(5).chopped(1)
            + "}";
        pending = "POST /v4/shorten HTTP/1.1\r\nHost: " + hostPort + "\r\nAuthorization: Bearer " + token
            + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: keep-alive\r\n\r\n" + body;
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            received.clear();
            socket.connectToHostEncrypted(host, port);
        } else {
            sendPending();
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
