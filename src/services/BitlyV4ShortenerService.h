// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShortenerService.h"

// The shorten endpoint of version 4 of the Bitly API: a JSON POST to "/v4/shorten" with the token
// as a bearer credential. Version 3 of the endpoint is retired and answers every request with 410.
class BitlyV4ShortenerService : public ShortenerService
{
public:
    // `host` is "host[:port]" or a base address "https://host[:port][/prefix]". An empty `domain` leaves the choice of
    // the short domain to the service.
    BitlyV4ShortenerService(QString accessToken, QString host, QString domain = QString());

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;
    QString name() const override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;
    // The service's own "message" of an error reply, such as "MONTHLY_LIMIT_EXCEEDED".
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;

private:
    QString m_host;
    QString m_domain;
    // Both follow from the address alone, which never changes: made once, not at every link.
    QString m_origin;
    QUrl m_endpoint;
};
