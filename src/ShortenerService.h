#pragma once

#include "ShortenerRequest.h"
#include "ShortenerResponse.h"

#include <QString>
#include <QUrl>

// The web API of a URL-shortening service: how to ask for a short link and how to read the answer.
// It does no input or output of its own; the caller sends the request and hands back the reply.
class ShortenerService
{
public:
    virtual ~ShortenerService() = default;

    virtual ShortenerRequest createRequest(QUrl longUrl) = 0;
    virtual ShortenerResponse handleResponse(QByteArray body) = 0;
    // Detail the service gave in the body of an HTTP error reply, empty when it gave none.
    virtual QString errorDetail(const QByteArray& body) const;

    // Reads a complete HTTP reply of any status: the short link on success; otherwise `shortUrl`
    // is not valid and errorString() says what happened, in words the user can act on.
    ShortenerResponse handleReply(int httpStatus, const QByteArray& body);

    QString errorString() const;
    // The text with every occurrence of the service's secret (its access token) masked, for any
    // text that may reach the log or the user: Qt's error texts quote the whole request URL.
    QString redacted(QString text) const;

protected:
    explicit ShortenerService(QString secret);

    // The service's own reading of a reply; a service whose error statuses may still carry a
    // short link overrides it.
    virtual ShortenerResponse readReply(int httpStatus, const QByteArray& body);

    void setErrorString(QString text);
    const QString& secret() const { return m_secret; }

    // "https://HOST/PATH"; HOST may carry a port ("host:port").
    static QUrl serviceUrl(const QString& host, const QString& path);

private:
    QString m_errorString;
    QString m_secret;
};
