// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShortenerService.h"

// A service on the user's own server: its requests go to that server, whose host is also where
// its short links live, and every reply is read with its HTTP status.
class SelfHostedShortenerService : public ShortenerService
{
public:
    // `server` is the base address, "https://host[:port][/prefix]".
    SelfHostedShortenerService(QString apiKey, QString server);

    ShortenerResponse handleResponse(QByteArray body) override;
    QString origin() const override;
    QStringList shortLinkHosts() const override;

protected:
    QString server() const { return m_server; }

private:
    QString m_server;
};
