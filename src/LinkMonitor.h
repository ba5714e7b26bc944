#pragma once

#include "net/HttpsClient.h"

#include <QNetworkInterface>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class DeploymentConfig;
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

    // What a copy needs to know of one network interface.
    struct Interface
    {
        QNetworkInterface::InterfaceFlags flags;
        int addresses = 0;
    };

    LinkMonitor();
    ~LinkMonitor() override;

    // True when some interface could carry a request: up, running, not the loopback, with an
    // address. Asked at each copy rather than watched, so nothing wakes up while no one copies.
    static bool networkUsable(const QVector<Interface>& interfaces);
    // Replaces the look at the machine's interfaces, for tests.
    void setNetworkCheck(std::function<bool()> check);

    virtual bool start() = 0;
    virtual bool stop() = 0;

    // The service this run's deployment values choose.
    static std::unique_ptr<ShortenerService> createService(const DeploymentConfig& config);
    // Takes effect for the next copy.
    void setService(std::unique_ptr<ShortenerService> service);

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
    std::function<bool()> m_networkCheck;
    HttpsClient* m_client = nullptr;
    QString m_lastError;
    Settings* m_settings = nullptr;
};
