// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The proxy a connection to a server goes through, as the user's environment and desktop set it.
struct ProxyChoice
{
    // Of type NoProxy for a direct connection.
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    // Set when the configured proxy cannot be used; the connection must then not be made at all,
    // neither through it nor around it.
    QString error;

    // What the environment says, as curl reads it: direct where `no_proxy` (or `NO_PROXY`) names
    // the host, else `https_proxy` (or `HTTPS_PROXY`), else `all_proxy` (or `ALL_PROXY`), else with
    // `http_proxy` set Qt's reading of the system's setting. Nothing when no variable names a
    // proxy: the desktop's setting decides. Plain HTTP goes only to this computer and never
    // through a proxy.
    static std::optional<ProxyChoice> fromEnvironment(const QUrl& url);
    // fromEnvironment(), direct when it says nothing.
    static ProxyChoice forUrl(const QUrl& url);
    // The first usable proxy of the desktop's answer ("direct://", "http://host:port",
    // "socks5://host:port", ...); direct when the answer is empty.
    static ProxyChoice fromDesktop(const QStringList& proxies);
    // The address asked of the desktop for `url`: its scheme, host and port, never its path.
    static QString lookupAddress(const QUrl& url);

    // True when the comma-separated `list` of a no_proxy variable names `host`: "*", the host
    // itself, a domain above it ("example.com", ".example.com" and "*.example.com" alike), or for
    // an address a network that holds it ("192.168.0.0/16", "fd00::/8").
    static bool bypasses(const QByteArray& list, const QString& host);

    // The proxy of one proxy address ("http://user:password@host:port", "host:port").
    static ProxyChoice fromAddress(const QByteArray& address);

    // "host:port" of the proxy, for the log and errors; never its user name or password.
    static QString displayName(const QNetworkProxy& proxy);
};
