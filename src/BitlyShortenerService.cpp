// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitlyShortenerService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {
const QString Path = QStringLiteral("/v3/shorten");
} // namespace

BitlyV3ShortenerService::BitlyV3ShortenerService(QString accessToken, QString host)
    : ShortenerService(std::move(accessToken))
    , m_host(std::move(host))
{ }

ShortenerRequest BitlyV3ShortenerService::createRequest(QUrl longUrl)
{
    // Without a token the service can only refuse: build nothing, so nothing is sent.
    if (!hasUsableKey()) {
        return ShortenerRequest();
    }
    // The host may be set with or without a scheme: one containing "://" goes through endpoint(),
    // a bare name through serviceUrl(). An unusable result ends in the same empty request as a
    // missing token.
    QUrl url = m_host.contains(QStringLiteral("://")) ? endpoint(m_host, Path) : serviceUrl(m_host, Path);
    if (!url.isValid()) {
        return ShortenerRequest();
    }

    // The service decodes the query once and must find exactly the token and the fully encoded URL.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), queryValue(secret()));
    // A space in the long URL is already %20 here, and the service must still read %20 after its
    // one decoding, so the percent sign itself has to travel as %25.
    query.addQueryItem(QStringLiteral("longUrl"),
                       queryValue(QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded))));
    url.setQuery(query);

    ShortenerRequest request;
    request.usePost = false;
    request.request = QNetworkRequest(url);
    return request;
}

ShortenerResponse BitlyV3ShortenerService::handleResponse(QByteArray body)
{
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply) {
        return ShortenerResponse();
    }
    const QJsonObject& root = *reply;
    const QString unknownResponse = unknownResponseText();
    if (!root.contains(QStringLiteral("data"))) {
        qWarning() << "No JSON data object found.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    // toObject() gives an empty object for null, a string, a number or an array, so the next check
    // catches a wrong type as well as a literal {}.
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    if (data.isEmpty()) {
        qWarning() << "JSON data field is not an object.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    const QString longUrl = data.value(QStringLiteral("long_url")).toString();
    const QString url = data.value(QStringLiteral("url")).toString();
    // toString() gives a null string when the member is missing or is not a string; both addresses
    // are needed for the result.
    if (longUrl.isNull() || url.isNull()) {
        qWarning() << "JSON data object has unknown format.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    return linkResponse(url, longUrl);
}

// Each step falls back to an empty value, so a body that is not JSON, or has no status_txt, gives
// an empty string. That matches none of the codes in readReply().
QString BitlyV3ShortenerService::errorDetail(const QByteArray& body) const
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("status_txt")).toString();
}

// The body's code is tested before the HTTP status: RATE_LIMIT_EXCEEDED sent with HTTP 200 still
// fails here. Any other code, or none, goes on to the base class with the status unchanged.
ShortenerResponse BitlyV3ShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    // Version 3 reports its errors inside the body, mostly with HTTP 200.
    const QString status = errorDetail(body);
    if (status == QLatin1String("INVALID_LOGIN") || status == QLatin1String("INVALID_ACCESS_TOKEN")
        || status == QLatin1String("MISSING_ARG_ACCESS_TOKEN")) {
        return fail(refusedKeyText(), status, ShorteningError::Remedy::CheckKey);
    }
    if (status == QLatin1String("RATE_LIMIT_EXCEEDED")) {
        return fail(rateLimitText(), status);
    }
    if (status == QLatin1String("MONTHLY_LIMIT_EXCEEDED")) {
        return fail(monthlyLimitText(), status);
    }
    return ShortenerService::readReply(httpStatus, body);
}

QString BitlyV3ShortenerService::name() const
{
    return QStringLiteral("bitly-v3");
}

QString BitlyV3ShortenerService::origin() const
{
    return hostOf(m_host);
}

QStringList BitlyV3ShortenerService::shortLinkHosts() const
{
    // This list is fixed, while origin() follows the configured host.
    return {QStringLiteral("bit.ly")};
}
