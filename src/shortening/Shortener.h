// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsClient.h"
#include "ShorteningError.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class ShortenerService;

// One request for a short link: the service's request built and checked, sent once through the
// client, its reply read by the service that made it. Shared by the clipboard's monitor, which
// counts the request against the quota around it, and the Service screen's test, which does not.
class Shortener
{
public:
    // What one request came to: the short link, or why there is none. The words never hold the
    // service's secret.
    struct Outcome
    {
        QUrl shortUrl;
        ShorteningError error;

        bool succeeded() const { return shortUrl.isValid(); }
    };

    explicit Shortener(HttpsClient* client);

    // The request `service` makes for `longUrl`, or why it cannot make one (no key, no server).
    static std::variant<HttpsRequest, ShorteningError> request(ShortenerService& service, const QUrl& longUrl);
    // Sends `request`, made by `service`, once; `done` learns what it came to, later, from the
    // event loop. The reply is read by `service` even when another service is in effect by then.
    // False when the client refused the request before sending it; `done` is still called.
    bool send(std::shared_ptr<ShortenerService> service,
              const HttpsRequest& request,
              std::function<void(const Outcome&)> done);
    // What `result` means as `service` reads it.
    static Outcome read(ShortenerService& service, const HttpsClient::Result& result);

private:
    HttpsClient* m_client;
};
