#pragma once

#include "ServiceChoice.h"

#include <QStringList>

#include <memory>

class ShortenerService;

// Builds the shortening service a choice names.
class ServiceFactory
{
public:
    // Every kind a choice may name, in the order the window lists them.
    static QStringList kinds();
    // The service of `choice`; an unknown kind falls back to Bitly. A service whose address or
    // key is missing or not usable builds no request and says why in its error.
    static std::unique_ptr<ShortenerService> create(const ServiceChoice& choice);

    // True for the self-hosted kinds, which have no address of their own.
    static bool needsServer(const QString& kind);
    // False only for services used without an account.
    static bool needsKey(const QString& kind);
    // Empty when `url` may be used as a service's address, else a short reason for the user.
    static QString checkServerUrl(const QString& url);
};
