// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SelfHostedShortenerService.h"

// YOURLS, self-hosted: a form POST of the "shorturl" action to "{server}/yourls-api.php" with the
// secret signature token as a form field.
class YourlsShortenerService : public SelfHostedShortenerService
{
public:
    YourlsShortenerService(QString signature, QString server);

    ShortenerRequest createRequest(QUrl longUrl) override;
    QString name() const override;
    // The "message" of the server's answer.
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;
};
