// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsClient.h"
#include "ShortenerRequest.h"
#include "ShortenerResponse.h"
#include "ShorteningError.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QUrl>
#include <QVector>

#include <optional>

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

    // The kind of service ("bitly", "shlink", ...), as the history files its links under.
    virtual QString name() const = 0;
    // The server or short domain the service answers for: a short link from the history is reused
    // only with the same name and origin.
    virtual QString origin() const = 0;
    // Hosts of the short links this service makes, in lower case; a copied link on one of them is
    // already short and never sent.
    virtual QStringList shortLinkHosts() const = 0;

    // Reads a complete HTTP reply of any status: the short link on success; otherwise `shortUrl`
    // is not valid and errorString() says what happened, in words the user can act on. A link
    // that is not fit for the clipboard is never returned, whatever the service answered.
    ShortenerResponse handleReply(int httpStatus, const QByteArray& body);

    QString errorString() const;
    // The same, with what kind of failure it is and what the user can do about it.
    ShorteningError error() const;
    // The text with every occurrence of the service's secret (its access token) masked, for any
    // text that may reach the log or the user: Qt's error texts quote the whole request URL.
    QString redacted(QString text) const;

    // Empty when `url` may serve as the address of a service, else a short reason for the user:
    // https, or http to this computer only, with a host and without user, password, query or fragment.
    static QString checkServerUrl(const QString& url);
    // True when `text` may be put on the clipboard as a short link: an absolute http or https URL
    // with a host, at most 2083 characters, without white space or control characters.
    static bool isAcceptableLink(const QString& text);

    // A query value for QUrlQuery that the service decodes to exactly `value`: QUrlQuery takes a
    // "%" for an escape already made and leaves "+", which servers read as a space.
    static QString queryValue(QString value);

    // What the user is told when a request never got a reply from the service.
    static QString transportErrorText(const HttpsClient::Result& result);
    static QString missingKeyText();
    static QString missingServerText();
    static QString notALinkText();
    static QString keyLineBreakText();
    static QString refusedKeyText();

protected:
    explicit ShortenerService(QString secret);

    // The service's own reading of a reply; the default reads a success with handleResponse()
    // and an error status with errorDetail().
    virtual ShortenerResponse readReply(int httpStatus, const QByteArray& body);

    // Ends the reading of a reply with the user's `text` and the service's own `detail` after it.
    ShortenerResponse fail(const QString& text,
                           const QString& detail = QString(),
                           ShorteningError::Remedy remedy = ShorteningError::Remedy::None);
    // Ends the reading of an HTTP error reply with the text its status calls for. `serverHost` is
    // the host of a self-hosted server, whose 404 means that the address is wrong.
    ShortenerResponse failStatus(int httpStatus, const QString& detail, const QString& serverHost = QString());
    // The response for the short link the service gave, or the error when it is not fit for the clipboard.
    ShortenerResponse linkResponse(const QString& shortLink, const QString& longUrl);
    // The JSON object a reply's body holds; none, with the error set and the reason logged, when
    // it holds no object or an empty one.
    std::optional<QJsonObject> replyObject(const QByteArray& body);
    // `path` under the base address `server`; invalid, with the error set, when the address is not usable.
    QUrl endpoint(const QString& server, const QString& path);
    // endpoint() for a service that needs the key: also invalid, with the error set, without one.
    QUrl keyedEndpoint(const QString& server, const QString& path);
    // False, with the error set, without a key or with one no request can carry.
    bool hasUsableKey();
    // A POST of `body` as `contentType` to `url`, with the key in the header `keyHeader` if named.
    ShortenerRequest
    post(const QUrl& url, const QByteArray& contentType, QByteArray body, const QByteArray& keyHeader = {}) const;

    void setErrorString(QString text);
    // A failure of the service's configuration rather than of a reply.
    void setSetupError(QString text, ShorteningError::Remedy remedy);
    const QString& secret() const { return m_secret; }

    // `when` says when to try again; empty: "later".
    static QString rateLimitText(const QString& when = QString());
    static QString monthlyLimitText();
    static QString refusedLinkText();
    static QString unknownResponseText();

    // "https://HOST/PATH"; HOST may carry a port ("host:port").
    static QUrl serviceUrl(const QString& host, const QString& path);
    // The host, in lower case, of a base address or of "host[:port]".
    static QString hostOf(const QString& server);

private:
    ShorteningError m_error;
    QString m_secret;
    // Every form of the secret that redacted() masks, each with its search table, made once per
    // key: a log line only searches.
    QVector<QStringMatcher> m_secretForms;
};
