#pragma once

#include "ShortenerService.h"

// The shorten endpoint of version 3 of the Bitly API: GET "/v3/shorten" with the token in the query.
class BitlyShortenerService : public ShortenerService
{
public:
    BitlyShortenerService(QString accessToken, QString host);

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;

    // The error of a request built without an access token.
    static QString missingTokenText();

private:
    QString m_host;
};
