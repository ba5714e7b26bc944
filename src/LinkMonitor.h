#pragma once

#include "net/HttpsClient.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class DeploymentConfig;
class QNetworkAccessManager;
class Settings;
class ShortenerService;

// Watches for copied links that match the user's patterns and replaces them on the clipboard with
// their short form. How clipboard changes are observed is left to the subclasses.
class LinkMonitor : public QObject
{
    Q_OBJECT

public:
    // Longest clipboard text, in UTF-16 code units, that is considered.
    static constexpr int MaxTextLength = 2083;
    static constexpr qint64 QueryWindowSeconds = 86400;
    static constexpr quint32 QueriesPerWindow = 200;

    LinkMonitor();
    ~LinkMonitor() override;

    virtual bool start() = 0;
    virtual bool stop() = 0;

    // The service this run's deployment values choose.
    static std::unique_ptr<ShortenerService> createService(const DeploymentConfig& config);
    // Takes effect for the next copy.
    void setService(std::unique_ptr<ShortenerService> service);
    // While the service is not ready (its key is still being read), a clipboard change is left
    // unread; becoming ready looks at the clipboard again.
    void setServiceReady(bool ready);

signals:
    void linkClipped(QUrl shortLink);
    void error(QString error);
    // A request is over and the monitor takes the next copy: copies made meanwhile were passed over.
    void requestEnded();

public slots:
    void tryShortenClipboardAsync();

protected:
    // True exactly when a request is now in flight.
    bool tryShortenTextAsync(QString text);
    bool replaceClipboard(QUrl longUrl, QUrl shortUrl);
    void emitError(QString text);

private:
    void handleResult(const HttpsClient::Result& result);

    std::unique_ptr<ShortenerService> m_service;
    QString m_lastClipboardText;
    bool m_requestPending = false;
    bool m_serviceReady = true;
    // Asked only whether the network is reachable at all.
    QNetworkAccessManager* m_networkManager = nullptr;
    HttpsClient* m_client = nullptr;
    QString m_lastError;
    Settings* m_settings = nullptr;
};
