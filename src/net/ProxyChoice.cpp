// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProxyChoice.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

#include <utility>

namespace {

// The lower-case name first, as curl and Qt read it; the upper-case one where only it is set.
QByteArray environment(const char* lower, const char* upper)
{
    const QByteArray value = qgetenv(lower).trimmed();
    return value.isEmpty() ? qgetenv(upper).trimmed() : value;
}

QString normalisedHost(QString host)
{
    host = host.toLower();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    while (host.endsWith(QLatin1Char('.'))) {
        host.chop(1);
    }
    return host;
}

} // namespace

ProxyChoice ProxyChoice::forUrl(const QUrl& url)
{
    return fromEnvironment(url).value_or(ProxyChoice());
}

std::optional<ProxyChoice> ProxyChoice::fromEnvironment(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        return ProxyChoice();
    }
    if (bypasses(environment("no_proxy", "NO_PROXY"), url.host())) {
        return ProxyChoice();
    }
    QByteArray address = environment("https_proxy", "HTTPS_PROXY");
    if (address.isEmpty()) {
        address = environment("all_proxy", "ALL_PROXY");
    }
    if (!address.isEmpty()) {
        return fromAddress(address);
    }
    if (environment("http_proxy", "HTTP_PROXY").isEmpty()) {
        return std::nullopt;
    }
    const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    ProxyChoice choice;
    for (const QNetworkProxy& proxy : system) {
        // A tunnel is what a TLS connection needs; a caching-only proxy cannot give one.
        if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy) {
            return choice;
        }
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy) {
            choice.proxy = proxy;
            return choice;
        }
    }
    if (!system.isEmpty()) {
        choice.error = QStringLiteral("No proxy of the system can carry a secure connection");
    }
    return choice;
}

ProxyChoice ProxyChoice::fromDesktop(const QStringList& proxies)
{
    for (const QString& proxy : proxies) {
        if (proxy.startsWith(QLatin1String("direct:"), Qt::CaseInsensitive)) {
            return ProxyChoice();
        }
        // What the desktop may name beside these (socks4, https to the proxy) cannot carry the
        // tunnel here: the next one may.
        const ProxyChoice choice = fromAddress(proxy.toLocal8Bit());
        if (choice.error.isEmpty()) {
            return choice;
        }
    }
    ProxyChoice choice;
    if (!proxies.isEmpty()) {
        choice.error = QStringLiteral("No proxy of the desktop can carry a secure connection");
    }
    return choice;
}

QString ProxyChoice::lookupAddress(const QUrl& url)
{
    QUrl address;
    address.setScheme(url.scheme().toLower());
    address.setHost(url.host());
    address.setPort(url.port());
    address.setPath(QStringLiteral("/"));
    return address.toString(QUrl::FullyEncoded);
}

bool ProxyChoice::bypasses(const QByteArray& list, const QString& host)
{
    const QString name = normalisedHost(host);
    if (name.isEmpty()) {
        return false;
    }
    const QHostAddress address(name);
    for (const QByteArray& raw : list.split(',')) {
        QString token = normalisedHost(QString::fromLatin1(raw.trimmed()));
        if (token == QLatin1String("*")) {
            return true;
        }
        if (token.startsWith(QLatin1String("*."))) {
            token.remove(0, 2);
        }
        while (token.startsWith(QLatin1Char('.'))) {
            token.remove(0, 1);
        }
        if (token.isEmpty()) {
            continue;
        }
        if (!address.isNull()) {
            // An address matches itself, however it is written, and a network that holds it.
            if (token.contains(QLatin1Char('/'))) {
                const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(token);
                if (!subnet.first.isNull() && address.isInSubnet(subnet)) {
                    return true;
                }
            } else if (QHostAddress(token) == address) {
                return true;
            }
            continue;
        }
        if (name == token || name.endsWith(QLatin1Char('.') + token)) {
            return true;
        }
    }
    return false;
}

ProxyChoice ProxyChoice::fromAddress(const QByteArray& address)
{
    ProxyChoice choice;
    QString text = QString::fromLocal8Bit(address);
    if (!text.contains(QLatin1String("://"))) {
        text.prepend(QLatin1String("http://"));
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::HttpProxy;
    int defaultPort = 8080;
    if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h")) {
        type = QNetworkProxy::Socks5Proxy;
        defaultPort = 1080;
    } else if (scheme != QLatin1String("http")) {
        // The address stays out of the text: it may hold a password.
        choice.error = url.isValid() && !url.host().isEmpty()
            ? QStringLiteral("The proxy's kind \"%1\" is not supported").arg(scheme.left(16))
            : QStringLiteral("The proxy's address is not valid");
        return choice;
    }
    if (!url.isValid() || url.host().isEmpty()) {
        choice.error = QStringLiteral("The proxy's address is not valid");
        return choice;
    }
    choice.proxy = QNetworkProxy(type,
                                 url.host(),
                                 static_cast<quint16>(url.port(defaultPort)),
                                 url.userName(QUrl::FullyDecoded),
                                 url.password(QUrl::FullyDecoded));
    return choice;
}

QString ProxyChoice::displayName(const QNetworkProxy& proxy)
{
    const QString host = proxy.hostName().contains(QLatin1Char(':'))
        ? QLatin1Char('[') + proxy.hostName() + QLatin1Char(']')
        : proxy.hostName();
    return QStringLiteral("%1:%2").arg(host).arg(proxy.port());
}
