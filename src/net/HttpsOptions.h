// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// What the maker of an HTTPS client decides for every request it sends.
struct HttpsOptions
{
    // From sending to the whole reply; 0 or less means the default.
    static constexpr int DefaultTimeoutMs = 30000;
    int timeoutMs = DefaultTimeoutMs;
    // The file the extra roots were read from: a connection is kept for the roots it trusts.
    QString caFile;
    // Trusted beside the system's roots; certificate checks are never switched off. Read at the
    // first connection, not when the options are made: parsing them loads OpenSSL, some 4 MiB
    // that an idle start does not need.
    std::function<QList<QSslCertificate>()> extraRoots;
    // Asks the desktop, when no proxy variable is set, which proxies reach the address it is given
    // (scheme, host and port); `done` gets the answer later ("direct://", "http://host:port",
    // ...), empty when the desktop has none. Null: direct.
    std::function<void(const QString& address, std::function<void(const QStringList&)> done)> desktopProxies;
};
