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
    // The service of `choice`; an unknown kind falls back to Bitly.
    static std::unique_ptr<ShortenerService> create(const ServiceChoice& choice);
};
