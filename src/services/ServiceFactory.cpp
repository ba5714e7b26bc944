/*
 * Turns a service choice into the object that speaks to that service, and tells what a kind needs
 * before one is built. Kinds are plain strings compared exactly, and the list, the branches of
 * `create` and the two checks of needs each spell them out, so a new kind has to be added to all
 * that concern it. No state is kept between calls.
 */
#include "ServiceFactory.h"

#include "BitlyShortenerService.h"
#include "BitlyV4ShortenerService.h"
#include "BuildConfig.h"
#include "IsgdShortenerService.h"
#include "KuttShortenerService.h"
#include "ShlinkShortenerService.h"
#include "YourlsShortenerService.h"

QStringList ServiceFactory::kinds()
{
    return {QStringLiteral("bitly"),
            QStringLiteral("bitly-v3"),
            QStringLiteral("shlink"),
            QStringLiteral("yourls"),
            QStringLiteral("kutt"),
            QStringLiteral("isgd")};
}

std::unique_ptr<ShortenerService> ServiceFactory::create(const ServiceChoice& choice)
{
    if (choice.kind == QLatin1String("shlink")) {
        return std::make_unique<ShlinkShortenerService>(choice.key, choice.url);
    }
    if (choice.kind == QLatin1String("yourls")) {
        return std::make_unique<YourlsShortenerService>(choice.key, choice.url);
    }
    if (choice.kind == QLatin1String("kutt")) {
        return std::make_unique<KuttShortenerService>(choice.key, choice.url);
    }
    if (choice.kind == QLatin1String("isgd")) {
        return std::make_unique<IsgdShortenerService>(choice.url);
    }
    // The kinds above get their address as it is, even empty; from here on an empty one is
    // replaced by the build's host.
    const QString bitlyHost = choice.url.isEmpty() ? QStringLiteral(CORVALA_DEFAULT_BITLY_HOST) : choice.url;
    if (choice.kind == QLatin1String("bitly-v3")) {
        return std::make_unique<BitlyV3ShortenerService>(choice.key, bitlyHost);
    }
    return std::make_unique<BitlyV4ShortenerService>(choice.key, bitlyHost, choice.domain);
}

bool ServiceFactory::needsServer(const QString& kind)
{
    return kind == QLatin1String("shlink") || kind == QLatin1String("yourls") || kind == QLatin1String("kutt");
}

bool ServiceFactory::needsKey(const QString& kind)
{
    return kind != QLatin1String("isgd");
}

QString ServiceFactory::checkServerUrl(const QString& url)
{
    return ShortenerService::checkServerUrl(url);
}
