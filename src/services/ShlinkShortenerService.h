#pragma once

#include "ShortenerService.h"

// Shlink, self-hosted, REST API v3: a JSON POST to "{server}/rest/v3/short-urls" with the key in
// "X-Api-Key". The same long link gives the same short link again ("findIfExists").
class ShlinkShortenerService : public ShortenerService
{
public:
    // `server` is the base address, "https://host[:port][/prefix]".
    ShlinkShortenerService(QString apiKey, QString server);

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;
    QString name() const override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;
    // The "detail" of the RFC 7807 problem the server answers with, else its "title".
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;

private:
    QString m_server;
};
