#pragma once

#include "ShortenerService.h"

// YOURLS, self-hosted: a form POST of the "shorturl" action to "{server}/yourls-api.php" with the
// secret signature token as a form field.
class YourlsShortenerService : public ShortenerService
{
public:
    // `server` is the base address, "https://host[:port][/prefix]".
    YourlsShortenerService(QString signature, QString server);

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;
    QString name() const override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;
    // The "message" of the server's answer.
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;

private:
    QString m_server;
};
