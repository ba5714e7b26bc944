#include "AppcastCheck.h"

#include "DeploymentConfig.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

AppcastCheck::AppcastCheck(const QUrl& appcastUrl, const QVersionNumber& currentVersion, QObject* parent)
    : QObject(parent)
    , m_appcastUrl(appcastUrl)
    , m_currentVersion(currentVersion)
    , m_manager(new QNetworkAccessManager(this))
{
    DeploymentConfig::current().configure(m_manager);
}

void AppcastCheck::startAsync()
{
    qInfo() << "Checking for updates at" << m_appcastUrl.toString();
    QNetworkRequest request(m_appcastUrl);
    // Redirects may move the appcast, never away from HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    DeploymentConfig::current().configure(request);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &AppcastCheck::onReplyFinished);
}

void AppcastCheck::cancel()
{
    if (!m_reply) {
        return;
    }
    qInfo() << "Update check cancelled";
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void AppcastCheck::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning() << "Update check failed" << reply->errorString();
        emit finished();
        return;
    }
    const Appcast appcast = Appcast::parse(reply->readAll());
    if (!appcast.isValid()) {
        qWarning() << "Malformed appcast" << appcast.error();
        emit finished();
        return;
    }
    m_update = appcast.newerThan(m_currentVersion);
    if (m_update && m_update->link.scheme() != QLatin1String("https")) {
        // Offered to the user as the way to the download: never over plain HTTP.
        qWarning() << "Update without an HTTPS download ignored" << m_update->displayVersion
                   << m_update->link.toString();
        m_update.reset();
    } else if (m_update) {
        qInfo() << "Found new version" << m_update->displayVersion;
    } else {
        qInfo() << "No newer version, current version is" << m_currentVersion.toString();
    }
    emit finished();
}
