// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one shortening request against the local stand-in, from sending to the whole reply:
// on a new connection (TCP and TLS handshakes included) and on a kept one, for this client and,
// as the yardstick, for Qt's network access. A request that left in two segments would show the
// ~40 ms of Nagle's algorithm waiting for the server's delayed ACK.
#include "DeploymentConfig.h"
#include "HttpsClient.h"
#include "ShortenerStandIn.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

class BenchHttpsClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void request_data();
    void request();

private:
    HttpsRequest post() const;

    QTemporaryDir m_dir;
    std::unique_ptr<ShortenerStandIn> m_standIn;
    // The stand-in's certificate is trusted as the deployment's extra root.
    DeploymentConfig m_deployment;
};

void BenchHttpsClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(certificate, key));
    m_standIn = std::make_unique<ShortenerStandIn>();
    QVERIFY(m_standIn->listen(certificate, key));
    m_standIn->setKeepAlive(true);
    m_deployment.caCertsPath = certificate;
    m_deployment.timeoutMs = 30000;
}

HttpsRequest BenchHttpsClient::post() const
{
    HttpsRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/v4/shorten").arg(m_standIn->serverPort()));
    request.setHeader("Authorization", "Bearer token");
    request.setHeader("Content-Type", "application/json");
    request.body = QByteArrayLiteral("{\"long_url\":\"https://example.com/a/long/path?with=query\"}");
    return request;
}

void BenchHttpsClient::request_data()
{
    QTest::addColumn<bool>("qtNetworkAccess");
    QTest::addColumn<bool>("keptConnection");
    QTest::newRow("HttpsClient, new connection") << false << false;
    QTest::newRow("HttpsClient, kept connection") << false << true;
    QTest::newRow("QNetworkAccessManager, new connection") << true << false;
    QTest::newRow("QNetworkAccessManager, kept connection") << true << true;
}

void BenchHttpsClient::request()
{
    QFETCH(bool, qtNetworkAccess);
    QFETCH(bool, keptConnection);

    const HttpsRequest request = post();
    std::unique_ptr<HttpsClient> client;
    std::unique_ptr<QNetworkAccessManager> manager;
    QEventLoop loop;
    int status = 0;
    const auto sendOnce = [&] {
        if (!keptConnection || (!client && !manager)) {
            client.reset();
            manager.reset();
            if (qtNetworkAccess) {
                manager = std::make_unique<QNetworkAccessManager>();
            } else {
                client = std::make_unique<HttpsClient>(m_deployment.httpsOptions());
            }
        }
        if (manager) {
            QNetworkRequest qtRequest(request.url);
            for (const auto& header : request.headers) {
                qtRequest.setRawHeader(header.first, header.second);
            }
            // Qt's network access trusts the stand-in as the client does.
            QSslConfiguration ssl = request.sslConfiguration;
            ssl.addCaCertificates(m_deployment.caCertsPath);
            qtRequest.setSslConfiguration(ssl);
            QNetworkReply* reply = manager->post(qtRequest, request.body);
            connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                reply->deleteLater();
                loop.quit();
            });
        } else {
            client->send(request, [&](const HttpsClient::Result& result) {
                status = result.status;
                loop.quit();
            });
        }
        loop.exec();
    };
    // The first request opens the connection a kept-connection row then reuses.
    sendOnce();
    QBENCHMARK
    {
        sendOnce();
    }
    QCOMPARE(status, 201);
}

QTEST_GUILESS_MAIN(BenchHttpsClient)
#include "bench_httpsclient.moc"
