// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsRequest.h"

#include <QByteArray>
#include <QNetworkRequest>

// What a shortener service wants sent: a GET of `request`, or a POST of `body` to it.
struct ShortenerRequest
{
    bool usePost = false;
    QNetworkRequest request;
    QByteArray body;

    // The same request as the HTTPS client sends it.
    HttpsRequest toHttpsRequest() const
    {
        HttpsRequest https;
        https.method = usePost ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
        https.url = request.url();
        for (const QByteArray& name : request.rawHeaderList()) {
            https.headers.append({name, request.rawHeader(name)});
        }
        if (usePost) {
            https.body = body;
        }
        https.sslConfiguration = request.sslConfiguration();
        return https;
    }
};
