#include "BitlyShortenerService.h"

#include <QApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

BitlyShortenerService::BitlyShortenerService(QString accessToken, QString host)
    : ShortenerService(std::move(accessToken))
    , m_host(std::move(host))
{ }

QString BitlyShortenerService::missingTokenText()
{
    return QApplication::tr("No access token is configured for the shortening service.");
}

ShortenerRequest BitlyShortenerService::createRequest(QUrl longUrl)
{
    // Without a token the service can only refuse: build nothing, so nothing is sent.
    if (secret().isEmpty()) {
        setErrorString(missingTokenText());
        return ShortenerRequest();
    }

    // QUrlQuery takes a "%" in a value for an escape already made, so "%26" would reach the service
    // as "&" and "%20" as a space: the long URL would change. Escaping "%" (and "+", which servers
    // read as a space) makes the service decode exactly the fully encoded URL.
    QString encodedUrl = QString::fromLatin1(longUrl.toEncoded(QUrl::FullyEncoded));
    encodedUrl.replace(QLatin1Char('%'), QStringLiteral("%25"));
    encodedUrl.replace(QLatin1Char('+'), QStringLiteral("%2B"));

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), secret());
    query.addQueryItem(QStringLiteral("longUrl"), encodedUrl);

    QUrl url = serviceUrl(m_host, QStringLiteral("/v3/shorten"));
    url.setQuery(query);

    ShortenerRequest request;
    request.usePost = false;
    request.request = QNetworkRequest(url);
    return request;
}

ShortenerResponse BitlyShortenerService::handleResponse(QByteArray body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (document.isNull()) {
        qWarning() << "Failed to parse JSON response." << parseError.errorString();
        setErrorString(QApplication::tr("Unknown shortener service response format."));
        return ShortenerResponse();
    }

    const QString unknownResponse = QApplication::tr("Unknown shortener service response.");
    const QJsonObject root = document.object();
    if (root.isEmpty()) {
        qWarning() << "No JSON root object found.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    if (!root.contains(QStringLiteral("data"))) {
        qWarning() << "No JSON data object found.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    if (data.isEmpty()) {
        qWarning() << "JSON data field is not an object.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    const QString longUrl = data.value(QStringLiteral("long_url")).toString();
    const QString url = data.value(QStringLiteral("url")).toString();
    if (longUrl.isNull() || url.isNull()) {
        qWarning() << "JSON data object has unknown format.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }
    const QUrl shortUrl(url, QUrl::StrictMode);
    if (!shortUrl.isValid()) {
        qWarning() << "Failed to parse JSON data object.";
        setErrorString(unknownResponse);
        return ShortenerResponse();
    }

    ShortenerResponse response;
    response.longUrl = QUrl(longUrl, QUrl::TolerantMode);
    response.shortUrl = shortUrl;
    return response;
}
