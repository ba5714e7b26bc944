// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SelfHostedShortenerService.h"

// Kutt, API v2: a JSON POST to "{server}/api/v2/links" with the key in "X-API-KEY". The same long
// link gives the same short link again ("reuse").
class KuttShortenerService : public SelfHostedShortenerService
{
public:
    KuttShortenerService(QString apiKey, QString server);

    ShortenerRequest createRequest(QUrl longUrl) override;
    QString name() const override;
    // The "error" of the server's answer.
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;
};
