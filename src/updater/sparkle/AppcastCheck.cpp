// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppcastCheck.h"

#include <QDebug>

namespace {

// Runs one update check: it downloads the appcast, follows redirects by hand, and leaves a newer
// version in m_update or nothing. Control goes from startAsync() to fetch(), then through the
// client's callback to onReply(), which either fetches again for a redirect or hands the body to
// read(). m_running guards the whole path: a reply that arrives while it is false is dropped, and
// it is cleared before finished() is emitted, so a listener that calls cancel() finds nothing to
// stop.
bool isRedirect(int status)
{
    // Other 3xx codes, such as 304, are not followed and end the check as failures.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

AppcastCheck::AppcastCheck(const QUrl& appcastUrl,
                           const QVersionNumber& currentVersion,
                           const HttpsOptions& httpsOptions,
                           QObject* parent)
    : QObject(parent)
    , m_appcastUrl(appcastUrl)
    , m_currentVersion(currentVersion)
    , m_httpsOptions(httpsOptions)
{ }

void AppcastCheck::startAsync()
{
    qInfo() << "Checking for updates at" << m_appcastUrl.toString();
    m_redirects = 0;
    // Set before fetch(), because onReply() ignores results while this is false.
    m_running = true;
    fetch(m_appcastUrl);
}

void AppcastCheck::fetch(const QUrl& url)
{
    // Made on the first fetch and reused for each redirect of the check.
    if (!m_client) {
        m_client = new HttpsClient(m_httpsOptions, this);
    }
    m_currentUrl = url;
    HttpsRequest request;
    request.url = url;
    request.setHeader("Accept", "application/rss+xml, application/xml, text/xml");
    request.maxReplySize = MaxAppcastSize;
    // A refusal comes back through the callback as well.
    m_client->send(request, [this](const HttpsClient::Result& result) { onReply(result); });
}

void AppcastCheck::cancel()
{
    if (!m_running) {
        return;
    }
    qInfo() << "Update check cancelled";
    m_running = false;
    // The client's requests end with it, without a word back.
    delete m_client.data();
}

void AppcastCheck::onReply(const HttpsClient::Result& result)
{
    if (!m_running) {
        return;
    }
    if (result.failure != HttpsClient::Failure::None) {
        m_running = false;
        qWarning() << "Update check failed" << result.detail;
        emit finished();
        return;
    }
    if (isRedirect(result.status)) {
        // A relative Location is resolved against the address just fetched, not the configured
        // one: after a redirect into another directory, "new.xml" is looked for in that directory.
        const QUrl target = m_currentUrl.resolved(QUrl::fromEncoded(result.header("Location")));
        // Redirects may move the appcast, never away from HTTPS.
        if (target.scheme() != QLatin1String("https") || !target.isValid() || target.host().isEmpty()) {
            m_running = false;
            qWarning() << "Update check failed: redirected away from HTTPS" << target.toString();
            emit finished();
            return;
        }
        // With MaxRedirects at 5, the fifth redirect is still followed and the sixth ends the
        // check; the log subtracts one to give the number followed.
        if (++m_redirects > MaxRedirects) {
            m_running = false;
            qWarning() << "Update check failed: too many redirects" << m_redirects - 1;
            emit finished();
            return;
        }
        fetch(target);
        return;
    }
    m_running = false;
    if (result.status < 200 || result.status > 299) {
        qWarning() << "Update check failed" << result.detail;
        emit finished();
        return;
    }
    read(result.body);
    emit finished();
}

void AppcastCheck::read(const QByteArray& document)
{
    const Appcast appcast = Appcast::parse(document);
    if (!appcast.isValid()) {
        qWarning() << "Malformed appcast" << appcast.error();
        return;
    }
    m_update = appcast.newerThan(m_currentVersion);
    if (m_update && m_update->link.scheme() != QLatin1String("https")) {
        // Offered to the user as the way to the download: never over plain HTTP.
        qWarning() << "Update without an HTTPS download ignored" << m_update->displayVersion
                   << m_update->link.toString();
        // The caller then sees an empty update(), just as when no newer version exists.
        m_update.reset();
    } else if (m_update) {
        qInfo() << "Found new version" << m_update->displayVersion;
    } else {
        qInfo() << "No newer version, current version is" << m_currentVersion.toString();
    }
}
