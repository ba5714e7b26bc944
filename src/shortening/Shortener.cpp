// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shortener.h"

#include "ShortenerService.h"

#include <QDebug>

Shortener::Shortener(HttpsClient* client)
    : m_client(client)
{ }

std::variant<HttpsRequest, ShorteningError> Shortener::request(ShortenerService& service, const QUrl& longUrl)
{
    const ShortenerRequest request = service.createRequest(longUrl);
    // The service signals that it cannot make a request by returning an unusable one: an invalid
    // address, or a POST without a body. A GET with an empty body passes. The reason is then
    // fetched from error(), after createRequest() has run.
    if (!request.request.url().isValid() || (request.usePost && request.body.isEmpty())) {
        ShorteningError error = service.error();
        error.detail = service.redacted(error.detail);
        return error;
    }
    return request.toHttpsRequest();
}

bool Shortener::send(std::shared_ptr<ShortenerService> service,
                     const HttpsRequest& request,
                     std::function<void(const Outcome&)> done)
{
    // The captured shared pointer keeps the service alive until the reply arrives, since read()
    // takes only a plain reference.
    return m_client->send(request, [service, done = std::move(done)](const HttpsClient::Result& result) {
        done(read(*service, result));
    });
}

Shortener::Outcome Shortener::read(ShortenerService& service, const HttpsClient::Result& result)
{
    // Status 0 is treated as a failed connection, so handleReply() is skipped and the error text
    // comes from the transport result.
    if (result.status == 0) {
        qWarning() << "Request failed:" << service.redacted(result.detail);
        return {QUrl(),
                {ShorteningError::Kind::Connection, service.redacted(ShortenerService::transportErrorText(result))}};
    }
    qDebug() << "Received response:" << service.redacted(result.detail)
             << service.redacted(QString::fromUtf8(result.body));
    // Any other status goes to the service, a 404 as much as a 200; a valid shortUrl, not the
    // status, decides success.
    const ShortenerResponse response = service.handleReply(result.status, result.body);
    if (response.shortUrl.isValid()) {
        return {response.shortUrl, {}};
    }
    qWarning() << "Service reply not used:" << service.redacted(result.detail);
    ShorteningError error = service.error();
    error.detail = service.redacted(error.detail);
    return {QUrl(), error};
}
