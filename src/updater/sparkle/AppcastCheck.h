#pragma once

#include "Appcast.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One update check: fetches the appcast and compares its newest version with the running one.
class AppcastCheck : public QObject
{
    Q_OBJECT

public:
    AppcastCheck(const QUrl& appcastUrl, const QVersionNumber& currentVersion, QObject* parent);

    void startAsync();
    // Stops the transfer; finished() is not emitted.
    void cancel();

    // Set when the check found a newer version.
    std::optional<AppcastItem> update() const { return m_update; }

signals:
    // Emitted once, whatever the outcome; the outcome is logged.
    void finished();

private:
    void onReplyFinished();

    QUrl m_appcastUrl;
    QVersionNumber m_currentVersion;
    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
    std::optional<AppcastItem> m_update;
};
