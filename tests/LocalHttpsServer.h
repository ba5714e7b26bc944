// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

// An HTTPS server on 127.0.0.1 with a self-signed certificate made by openssl at start.
// Answers every GET with the one configured response, or holds requests unanswered.
class LocalHttpsServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LocalHttpsServer(QObject* parent = nullptr);

    // Makes the certificate and listens; false (with a warning) when either fails.
    bool start();
    // The certificate to trust, as a PEM file.
    QString certificatePath() const;
    QUrl url(const QString& path) const;

    void setResponse(int status, const QByteArray& body);
    // Answers a GET of `path` with a 302 to `location` in place of the response; empty: none.
    void setRedirect(const QString& path, const QByteArray& location)
    {
        m_redirectPath = path;
        m_redirectLocation = location;
    }
    void setHoldResponses(bool hold) { m_hold = hold; }

    QStringList requestPaths() const { return m_requestPaths; }
    int connectionCount() const { return m_connectionCount; }

signals:
    void requestReceived(const QString& path);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
    int m_status = 200;
    QByteArray m_body;
    QString m_redirectPath;
    QByteArray m_redirectLocation;
    bool m_hold = false;
    QStringList m_requestPaths;
    int m_connectionCount = 0;
};
