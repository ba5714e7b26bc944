// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "YourlsShortenerService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

YourlsShortenerService::YourlsShortenerService(QString signature, QString server)
    : SelfHostedShortenerService(std::move(signature), std::move(server))
{ }

ShortenerRequest YourlsShortenerService::createRequest(QUrl longUrl)
{
    const QUrl url = keyedEndpoint(server(), QStringLiteral("/yourls-api.php"));
    if (!url.isValid()) {
        return ShortenerRequest();
    }
    // Every value is encoded once, so the server decodes exactly the fully encoded long link.
    QByteArray body = "action=shorturl&url=" + QUrl::toPercentEncoding(longUrl.toEncoded(QUrl::FullyEncoded))
        + "&format=json&signature=" + QUrl::toPercentEncoding(secret());
    return post(url, QByteArrayLiteral("application/x-www-form-urlencoded"), std::move(body));
}

QString YourlsShortenerService::errorDetail(const QByteArray& body) const
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("message")).toString();
}

ShortenerResponse YourlsShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const bool success = httpStatus >= 200 && httpStatus < 300;
    const QJsonValue link = root.value(QStringLiteral("shorturl"));
    // A link shortened before is a "fail" with code "error:url" that still carries the short link;
    // YOURLS 1.10 and later send it with HTTP 400, earlier versions with 200.
    const bool exists
        = root.value(QStringLiteral("code")).toString() == QLatin1String("error:url") && (success || httpStatus == 400);
    const bool added = success && root.value(QStringLiteral("status")).toString() != QLatin1String("fail");
    if (link.isString() && (added || exists)) {
        const QString longUrl = root.value(QStringLiteral("url")).toObject().value(QStringLiteral("url")).toString();
        return linkResponse(link.toString(), longUrl);
    }

    const QString message = errorDetail(body);
    // A refused signature says "errorCode": 403, as a number or a string, whatever the HTTP status.
    const int errorCode = root.value(QStringLiteral("errorCode")).toVariant().toInt();
    if (errorCode == 401 || errorCode == 403) {
        return fail(refusedKeyText(), message, ShorteningError::Remedy::CheckKey);
    }
    if (!success) {
        return failStatus(httpStatus, message, origin());
    }
    if (root.value(QStringLiteral("status")).toString() == QLatin1String("fail")) {
        return fail(refusedLinkText(), message);
    }
    qWarning() << "No short link in the YOURLS reply.";
    setErrorString(unknownResponseText());
    return ShortenerResponse();
}

QString YourlsShortenerService::name() const
{
    return QStringLiteral("yourls");
}
