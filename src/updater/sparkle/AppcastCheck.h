// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Appcast.h"
#include "HttpsClient.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// One update check: fetches the appcast and compares its newest version with the running one.
// The appcast comes through the same HTTPS client, proxy and trusted roots as the shortenings.
class AppcastCheck : public QObject
{
    Q_OBJECT

public:
    // Redirects followed before the check gives up.
    static constexpr int MaxRedirects = 5;
    // An appcast lists every release with its notes; far beyond what a shortening reply may be.
    static constexpr int MaxAppcastSize = 4 * 1024 * 1024;

    // `httpsOptions`: the same time limit and trusted roots as the shortening requests.
    AppcastCheck(const QUrl& appcastUrl,
                 const QVersionNumber& currentVersion,
                 const HttpsOptions& httpsOptions,
                 QObject* parent);

    void startAsync();
    // Stops the transfer; finished() is not emitted.
    void cancel();

    // Set when the check found a newer version.
    std::optional<AppcastItem> update() const { return m_update; }

signals:
    // Emitted once, whatever the outcome; the outcome is logged.
    void finished();

private:
    void fetch(const QUrl& url);
    void onReply(const HttpsClient::Result& result);
    void read(const QByteArray& document);

    QUrl m_appcastUrl;
    QUrl m_currentUrl;
    QVersionNumber m_currentVersion;
    HttpsOptions m_httpsOptions;
    QPointer<HttpsClient> m_client;
    int m_redirects = 0;
    bool m_running = false;
    std::optional<AppcastItem> m_update;
};
