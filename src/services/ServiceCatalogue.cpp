// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceCatalogue.h"

#include "BitlyShortenerService.h"
#include "BitlyV4ShortenerService.h"
#include "BuildConfig.h"
#include "IsgdShortenerService.h"
#include "KuttShortenerService.h"
#include "ShlinkShortenerService.h"
#include "YourlsShortenerService.h"

// The table is built at the first call and lives until the program ends, so the references and
// pointers handed out stay valid. The rows fill `Entry` by position: a flag added or moved there
// has to be added or moved in each row, and the compiler cannot tell two swapped bools apart.
const QVector<ServiceCatalogue::Entry>& ServiceCatalogue::entries()
{
    static const QVector<Entry> all{
        {QStringLiteral("bitly"), QStringLiteral("Bitly"), false, true, true, true},
        // Bitly's old API is for deployments that pin it, not a choice in the window.
        {QStringLiteral("bitly-v3"), QStringLiteral("Bitly (v3)"), false, true, true, false},
        {QStringLiteral("shlink"), QStringLiteral("Shlink"), true, true, false, true},
        {QStringLiteral("yourls"), QStringLiteral("YOURLS"), true, true, false, true},
        {QStringLiteral("kutt"), QStringLiteral("Kutt"), true, true, false, true},
        // v.gd is the same service under another name, with the same API.
        {QStringLiteral("isgd"),
         QStringLiteral("is.gd"),
         false,
         false,
         false,
         true,
         {{QStringLiteral("is.gd"), QStringLiteral("https://is.gd")},
          {QStringLiteral("v.gd"), QStringLiteral("https://v.gd")}}},
    };
    return all;
}

const ServiceCatalogue::Entry* ServiceCatalogue::find(const QString& kind)
{
    for (const Entry& entry : entries()) {
        // The match is exact and case-sensitive: "bitly" is found, "Bitly" is not.
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

QStringList ServiceCatalogue::kinds()
{
    QStringList kinds;
    for (const Entry& entry : entries()) {
        kinds.append(entry.kind);
    }
    return kinds;
}

// The branches repeat the kinds of the table by hand. A row added there without a branch here
// would build a Bitly service and hand it the other service's key.
std::unique_ptr<ShortenerService> ServiceCatalogue::create(const ServiceChoice& choice)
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
        // The choice's key is not passed on, in line with `needsKey` being false for this kind.
        return std::make_unique<IsgdShortenerService>(choice.url);
    }
    // The build's default host replaces an empty address on the Bitly paths alone; Shlink and Kutt
    // above receive the empty address and report it when a request is made.
    const QString bitlyHost = choice.url.isEmpty() ? QStringLiteral(CORVALA_DEFAULT_BITLY_HOST) : choice.url;
    if (choice.kind == QLatin1String("bitly-v3")) {
        return std::make_unique<BitlyV3ShortenerService>(choice.key, bitlyHost);
    }
    return std::make_unique<BitlyV4ShortenerService>(choice.key, bitlyHost, choice.domain);
}

bool ServiceCatalogue::needsServer(const QString& kind)
{
    const Entry* entry = find(kind);
    return entry && entry->needsServer;
}

bool ServiceCatalogue::needsKey(const QString& kind)
{
    const Entry* entry = find(kind);
    // An unknown kind counts as needing a key, in line with `create`, which builds Bitly for it.
    return !entry || entry->needsKey;
}

bool ServiceCatalogue::hasDomain(const QString& kind)
{
    const Entry* entry = find(kind);
    return entry && entry->hasDomain;
}

QString ServiceCatalogue::displayName(const QString& kind)
{
    const Entry* entry = find(kind);
    return entry ? entry->name : kind;
}
