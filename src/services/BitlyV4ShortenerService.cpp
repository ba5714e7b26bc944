// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitlyV4ShortenerService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Also serves as the suffix when `m_host` carries a prefix of its own, so it has to start with a
// slash.
const QString Path = QStringLiteral("/v4/shorten");
} // namespace

// The origin is computed from the members, not the parameters, which have been moved from by then.
// This rests on `m_host` and `m_domain` being declared ahead of `m_origin`, since members are
// initialised in declaration order.
BitlyV4ShortenerService::BitlyV4ShortenerService(QString accessToken, QString host, QString domain)
    : ShortenerService(std::move(accessToken))
    , m_host(std::move(host))
    , m_domain(std::move(domain))
    // Links of one account differ by their short domain, not by the API's address.
    , m_origin(m_domain.isEmpty() ? hostOf(m_host) : m_domain.toLower())
{ }

ShortenerRequest BitlyV4ShortenerService::createRequest(QUrl longUrl)
{
    // The key is checked ahead of the address, so when both are unusable the error left behind is
    // the one about the key.
    if (!hasUsableKey()) {
        return ShortenerRequest();
    }
    if (!m_endpoint.isValid()) {
        // An address that cannot be used is looked at again, and its error set, at every link.
        m_endpoint = m_host.contains(QStringLiteral("://")) ? endpoint(m_host, Path) : serviceUrl(m_host, Path);
        if (!m_endpoint.isValid()) {
            return ShortenerRequest();
        }
    }
    const QUrl& url = m_endpoint;

    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + secret().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    QJsonObject body;
    // The fully encoded form is plain ASCII, so reading it as Latin-1 loses nothing.
    body.insert(QStringLiteral("long_url"), QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded)));
    if (!m_domain.isEmpty()) {
        body.insert(QStringLiteral("domain"), m_domain);
    }

    ShortenerRequest result;
    result.usePost = true;
    result.request = request;
    result.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return result;
}

ShortenerResponse BitlyV4ShortenerService::handleResponse(QByteArray body)
{
    // `replyObject` has already set the error when it returns nothing, so the empty response is
    // enough here.
    const std::optional<QJsonObject> reply = replyObject(body);
    if (!reply) {
        return ShortenerResponse();
    }
    const QJsonObject& root = *reply;
    const QString unknownResponse = unknownResponseText();
    const QString longUrl = root.value(QStringLiteral("long_url")).toString();
    const QString link = root.value(QStringLiteral("link")).toString();
    // `toString` gives a null string for a member that is missing or not a string, so a reply
    // with, say, a number for "link" ends here.
    if (longUrl.isNull() || link.isNull()) {
        qWarning() << "JSON root object has unknown format.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    return linkResponse(link, longUrl);
}

QString BitlyV4ShortenerService::errorDetail(const QByteArray& body) const
{
    // A body that is not a JSON object gives an empty object here and so an empty detail, not a
    // failure.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    return root.value(QStringLiteral("message")).toString();
}

ShortenerResponse BitlyV4ShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    if (httpStatus >= 200 && httpStatus < 300) {
        return handleResponse(body);
    }
    const QString message = errorDetail(body);
    // The message is looked at before the status: a 429 that says "MONTHLY_LIMIT_EXCEEDED" would
    // otherwise be reported by `failStatus` as a rate limit, with the advice to try again later.
    if (message == QLatin1String("MONTHLY_LIMIT_EXCEEDED")) {
        return fail(monthlyLimitText(), message);
    }
    if (message == QLatin1String("RATE_LIMIT_EXCEEDED")) {
        return fail(rateLimitText(), message);
    }
    return failStatus(httpStatus, message);
}

QString BitlyV4ShortenerService::name() const
{
    return QStringLiteral("bitly");
}

QString BitlyV4ShortenerService::origin() const
{
    return m_origin;
}

QStringList BitlyV4ShortenerService::shortLinkHosts() const
{
    QStringList hosts{QStringLiteral("bit.ly")};
    if (!m_domain.isEmpty()) {
        hosts.append(m_domain.toLower());
    }
    return hosts;
}
