// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelfHostedShortenerService.h"

SelfHostedShortenerService::SelfHostedShortenerService(QString apiKey, QString server)
    : ShortenerService(std::move(apiKey))
    , m_server(std::move(server))
{ }

ShortenerResponse SelfHostedShortenerService::handleResponse(QByteArray body)
{
    // The status is not known here, so the body is read as that of a success; the concrete
    // service's `readReply` does the parsing.
    return readReply(200, body);
}

QString SelfHostedShortenerService::origin() const
{
    return hostOf(m_server);
}

QStringList SelfHostedShortenerService::shortLinkHosts() const
{
    return {origin()};
}
