// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsgdShortenerService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// The service's error codes.
enum ErrorCode {
    BadLongUrl = 1,
    BadShortUrl = 2,
    RateLimit = 3, // 30 links a minute
    Unavailable = 4,
};

} // namespace

// The base class gets an empty secret, so its masking has nothing to look for and leaves texts
// unchanged.
IsgdShortenerService::IsgdShortenerService(QString server)
    : ShortenerService(QString())
    , m_server(server.isEmpty() ? QStringLiteral("https://is.gd") : std::move(server))
{ }

ShortenerRequest IsgdShortenerService::createRequest(QUrl longUrl)
{
    QUrl url = endpoint(m_server, QStringLiteral("/create.php"));
    if (!url.isValid()) {
        return ShortenerRequest();
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    // `queryValue` protects the link's own escapes: "%20" goes out as "%2520", which one decoding
    // by the server turns back into "%20". Without it the server would see a different link.
    query.addQueryItem(QStringLiteral("url"), queryValue(QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded))));
    url.setQuery(query);

    ShortenerRequest request;
    request.usePost = false;
    request.request = QNetworkRequest(url);
    return request;
}

ShortenerResponse IsgdShortenerService::handleResponse(QByteArray body)
{
    // No status is known here; 200 gets past the status check in `readReply`, while an error code
    // in the body still counts.
    return readReply(200, body);
}

QString IsgdShortenerService::errorDetail(const QByteArray& body) const
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("errormessage")).toString();
}

ShortenerResponse IsgdShortenerService::readReply(int httpStatus, const QByteArray& body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QString message = errorDetail(body);
    // The error codes come whatever the HTTP status.
    if (root.contains(QStringLiteral("errorcode"))) {
        // A code that is not a number reads as 0 and takes the default branch.
        switch (root.value(QStringLiteral("errorcode")).toInt()) {
        case RateLimit:
            return fail(rateLimitText(QCoreApplication::translate("IsgdShortenerService", "in a minute")), message);
        case BadLongUrl:
        case BadShortUrl:
            return fail(refusedLinkText(), message);
        case Unavailable:
            return fail(
                QCoreApplication::translate("IsgdShortenerService",
                                            "The shortening service is not available at the moment; try again later."),
                message);
        // An unlisted code does not decide the outcome: with a status of 500 the reply ends in
        // `failStatus`, with 200 it is still searched for a short link.
        default:
            break;
        }
    }
    if (httpStatus < 200 || httpStatus >= 300) {
        return failStatus(httpStatus, message);
    }
    const QJsonValue link = root.value(QStringLiteral("shorturl"));
    if (!link.isString()) {
        qWarning() << "No short link in the is.gd reply.";
        setErrorString(unknownResponseText());
        return ShortenerResponse();
    }
    // The long link is not read from the reply, so `longUrl` stays empty in the response; success
    // rests on the short link alone.
    return linkResponse(link.toString(), QString());
}

QString IsgdShortenerService::name() const
{
    return QStringLiteral("isgd");
}

QString IsgdShortenerService::origin() const
{
    return hostOf(m_server);
}

QStringList IsgdShortenerService::shortLinkHosts() const
{
    QStringList hosts{QStringLiteral("is.gd"), QStringLiteral("v.gd")};
    // `hostOf` lowers the case, so the comparison with the lower-case names holds; the host of
    // another server becomes a third entry.
    if (!hosts.contains(origin())) {
        hosts.append(origin());
    }
    return hosts;
}
