#pragma once

#include "ShortenerRequest.h"

#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Sends the requests of the shortening services, one at a time per caller, and hands back the
// whole reply.
class HttpsClient : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        // 0 when no HTTP reply was read; then `errorText` says why.
        int status = 0;
        QByteArray body;
        QString errorText;
    };

    explicit HttpsClient(QObject* parent = nullptr);

    // Sends `request`; `done` is called exactly once, later, from the event loop, unless this
    // client is destroyed first.
    void send(const ShortenerRequest& request, std::function<void(const Result&)> done);

private:
    QNetworkAccessManager* m_manager;
};
