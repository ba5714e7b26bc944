// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShortenerService.h"

// is.gd, and v.gd with the same API: GET "create.php?format=json&url=..." without an account.
class IsgdShortenerService : public ShortenerService
{
public:
    // `server` replaces the public address "https://is.gd" when it is not empty.
    explicit IsgdShortenerService(QString server = QString());

    ShortenerRequest createRequest(QUrl longUrl) override;
    ShortenerResponse handleResponse(QByteArray body) override;
    QString name() const override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;
    // The "errormessage" of the server's answer.
    QString errorDetail(const QByteArray& body) const override;

protected:
    ShortenerResponse readReply(int httpStatus, const QByteArray& body) override;

private:
    QString m_server;
};
