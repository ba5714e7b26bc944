// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QUrl>

// One HTTP request as HttpsClient sends it. The client writes the connection's own headers (Host,
// Content-Length, Connection) itself and adds Accept and User-Agent when they are missing.
struct HttpsRequest
{
    // A reply body beyond this is not read, unless the request allows more.
    static constexpr int DefaultMaxReplySize = 64 * 1024;

    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    // In the order they go on the wire.
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sent, with its length, by any method but GET. HEAD is not offered.
    QByteArray body;
    QSslConfiguration sslConfiguration = QSslConfiguration::defaultConfiguration();
    int maxReplySize = DefaultMaxReplySize;

    // Sets `name` to `value`, in place of any header of that name (case-insensitive).
    void setHeader(const QByteArray& name, const QByteArray& value)
    {
        for (auto it = headers.begin(); it != headers.end();) {
            it = it->first.compare(name, Qt::CaseInsensitive) == 0 ? headers.erase(it) : it + 1;
        }
        headers.append({name, value});
    }

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                return header.second;
            }
        }
        return QByteArray();
    }

    bool hasHeader(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }
};
