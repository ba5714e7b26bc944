#include "HttpsClient.h"

#include "DeploymentConfig.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

HttpsClient::HttpsClient(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    DeploymentConfig::current().configure(m_manager);
}

void HttpsClient::send(const ShortenerRequest& request, std::function<void(const Result&)> done)
{
    QNetworkRequest networkRequest = request.request;
    DeploymentConfig::current().configure(networkRequest);
    QNetworkReply* reply
        = request.usePost ? m_manager->post(networkRequest, request.body) : m_manager->get(networkRequest);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)]() {
        Result result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        if (result.status == 0) {
            result.errorText = reply->errorString();
        }
        reply->deleteLater();
        done(result);
    });
}
