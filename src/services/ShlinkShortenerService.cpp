// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShlinkShortenerService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

ShlinkShortenerService::ShlinkShortenerService(QString apiKey, QString server)
    : SelfHostedShortenerService(std::move(apiKey), std::move(server))
{ }

ShortenerRequest ShlinkShortenerService::createRequest(QUrl longUrl)
{
    // An invalid result means the setup error for the address or the key is already set.
    const QUrl url = keyedEndpoint(server(), QStringLiteral("/rest/v3/short-urls"));
    if (!url.isValid()) {
        return ShortenerRequest();
    }
    const QJsonObject json{{QStringLiteral("longUrl"), QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded))},
                           {QStringLiteral("findIfExists"), true}};
    QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return post(url, QByteArrayLiteral("application/json"), std::move(body), QByteArrayLiteral("X-Api-Key"));
}

QString ShlinkShortenerService::errorDetail(const QByteArray& body) const
{
    const QJsonObject problem = QJsonDocument::fromJson(body).object();
    const QString detail = problem.value(QStringLiteral("detail")).toString();
    // The title is used when "detail" is missing, empty or not a string; with neither, the result
    // is empty.
    return detail.isEmpty() ? problem.value(QStringLiteral("title")).toString() : detail;
}

ShortenerResponse ShlinkShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    // Parsed ahead of the status check because both outcomes need it; a body that is not JSON
    // gives an empty object and goes on.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    if (httpStatus >= 200 && httpStatus < 300) {
        const QJsonValue link = root.value(QStringLiteral("shortUrl"));
        if (!link.isString()) {
            qWarning() << "No short link in the Shlink reply.";
            setErrorString(unknownResponseText());
            return ShortenerResponse();
        }
        // A reply without "longUrl" gives an empty long link, not a failure.
        return linkResponse(link.toString(), root.value(QStringLiteral("longUrl")).toString());
    }
    // Versions before 3 name the problem "INVALID_API_KEY", later ones with a URL.
    const QString type = root.value(QStringLiteral("type")).toString();
    // The type is tested ahead of the status, so a refused key gets the remedy to check it even if
    // the status is, say, 400. `endsWith` accepts a type URL whatever stands before its last part.
    if (type.endsWith(QLatin1String("invalid-api-key")) || type == QLatin1String("INVALID_API_KEY")) {
        return fail(refusedKeyText(), errorDetail(body), ShorteningError::Remedy::CheckKey);
    }
    // The host is passed so that a 404 names the server whose address may be wrong.
    return failStatus(httpStatus, errorDetail(body), origin());
}

QString ShlinkShortenerService::name() const
{
    return QStringLiteral("shlink");
}
