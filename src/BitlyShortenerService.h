// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShortenerService.h"

// The shorten endpoint of version 3 of the Bitly API: GET "/v3/shorten" with the token in the query.
class BitlyV3ShortenerService : public ShortenerService
{
public:
    // `host` is "host[:port]" or a base address "https://host[:port][/prefix]".
    BitlyV3ShortenerService(QString accessToken, QString host);

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;
    QString name() const override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;
    // The service's own "status_txt" of an error, such as "INVALID_LOGIN".
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;

private:
    QString m_host;
};
