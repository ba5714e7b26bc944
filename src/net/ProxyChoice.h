// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

// The proxy a connection to a server goes through, as the user's environment and desktop set it.
struct ProxyChoice
{
    // Of type NoProxy for a direct connection.
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    // Set when the configured proxy cannot be used; the connection must then not be made at all,
    // neither through it nor around it.
    QString error;

    // `https_proxy` (or `HTTPS_PROXY`) unless `no_proxy` (or `NO_PROXY`) names the host, else the
    // desktop's setting through QNetworkProxyFactory::systemProxyForQuery. Plain HTTP goes only to
    // this computer and never through a proxy.
    static ProxyChoice forUrl(const QUrl& url);

    // True when the comma-separated `list` of a no_proxy variable names `host`: "*", the host
    // itself, or a domain above it ("example.com", ".example.com" and "*.example.com" alike).
    static bool bypasses(const QByteArray& list, const QString& host);

    // The proxy of one proxy address ("http://user:password@host:port", "host:port").
    static ProxyChoice fromAddress(const QByteArray& address);

    // "host:port" of the proxy, for the log and errors; never its user name or password.
    static QString displayName(const QNetworkProxy& proxy);
};
