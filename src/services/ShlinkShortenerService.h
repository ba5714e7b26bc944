// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SelfHostedShortenerService.h"

// Shlink, self-hosted, REST API v3: a JSON POST to "{server}/rest/v3/short-urls" with the key in
// "X-Api-Key". The same long link gives the same short link again ("findIfExists").
class ShlinkShortenerService : public SelfHostedShortenerService
{
public:
    ShlinkShortenerService(QString apiKey, QString server);

    ShortenerRequest createRequest(QUrl longUrl) override;
    QString name() const override;
    // The "detail" of the RFC 7807 problem the server answers with, else its "title".
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;
};
