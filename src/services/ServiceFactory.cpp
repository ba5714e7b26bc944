#include "ServiceFactory.h"

#include "BitlyShortenerService.h"
#include "BitlyV4ShortenerService.h"

#include <QUrl>

QStringList ServiceFactory::kinds()
{
    return {QStringLiteral("bitly"), QStringLiteral("bitly-v3")};
}

std::unique_ptr<ShortenerService> ServiceFactory::create(const ServiceChoice& choice)
{
    // The Bitly classes take "host[:port]"; a base address is reduced to it.
    QString host = choice.url;
    const QUrl url(choice.url);
    if (url.isValid() && !url.host().isEmpty()) {
        host = url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    }
    if (choice.kind == QLatin1String("bitly-v3")) {
        return std::make_unique<BitlyShortenerService>(choice.key, host);
    }
    return std::make_unique<BitlyV4ShortenerService>(choice.key, host, choice.domain);
}
