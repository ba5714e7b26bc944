// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KuttShortenerService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

KuttShortenerService::KuttShortenerService(QString apiKey, QString server)
    : SelfHostedShortenerService(std::move(apiKey), std::move(server))
{ }

ShortenerRequest KuttShortenerService::createRequest(QUrl longUrl)
{
    // `keyedEndpoint` checks the address and then the key, and has set the matching setup error
    // when the result is not valid.
    const QUrl url = keyedEndpoint(server(), QStringLiteral("/api/v2/links"));
    if (!url.isValid()) {
        return ShortenerRequest();
    }
    const QJsonObject json{{QStringLiteral("target"), QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded))},
                           {QStringLiteral("reuse"), true}};
    QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return post(url, QByteArrayLiteral("application/json"), std::move(body), QByteArrayLiteral("X-API-KEY"));
}

QString KuttShortenerService::errorDetail(const QByteArray& body) const
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toString();
}

ShortenerResponse KuttShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    if (httpStatus >= 200 && httpStatus < 300) {
        const QJsonObject root = QJsonDocument::fromJson(body).object();
        const QJsonValue link = root.value(QStringLiteral("link"));
        // A missing "link" is an undefined value, not a string, and is caught here together with
        // one of the wrong type.
        if (!link.isString()) {
            qWarning() << "No short link in the Kutt reply.";
            setErrorString(unknownResponseText());
            return ShortenerResponse();
        }
        // A reply without "target" still succeeds, with an empty long link: the outcome depends on
        // the short one.
        return linkResponse(link.toString(), root.value(QStringLiteral("target")).toString());
    }
    // Passing the host lets a 404 be reported as no API found at that server, as when the base
    // address lacks a prefix.
    return failStatus(httpStatus, errorDetail(body), origin());
}

QString KuttShortenerService::name() const
{
    return QStringLiteral("kutt");
}
