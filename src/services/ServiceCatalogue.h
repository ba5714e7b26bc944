// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServiceChoice.h"

#include <QPair>
#include <QStringList>
#include <QVector>

#include <memory>

class ShortenerService;

// Every shortening service Corvala speaks and what each needs: the one place the window, the
// deployment's values and the monitor learn which kinds exist and how each is built.
class ServiceCatalogue
{
public:
    struct Entry
    {
        // As choices and the history name it: "bitly", "bitly-v3", "shlink", ...
        QString kind;
        // As the window and the keyring show it.
        QString name;
        // Self-hosted: there is no address of its own, the user gives the server's.
        bool needsServer = false;
        // False only for services used without an account.
        bool needsKey = true;
        // A custom short domain of the account.
        bool hasDomain = false;
        // Listed in the window; otherwise only a deployment that pins it uses it.
        bool offered = true;
        // The public servers it runs on, {name, url}, the first its default; empty for most.
        QVector<QPair<QString, QString>> hosts{};
    };

    // In the order the window lists them.
    static const QVector<Entry>& entries();
    // Null for a kind that is not in the catalogue.
    static const Entry* find(const QString& kind);
    static QStringList kinds();
    // The service of `choice`; an unknown kind falls back to Bitly. A service whose address or
    // key is missing or not usable builds no request and says why in its error.
    static std::unique_ptr<ShortenerService> create(const ServiceChoice& choice);

    static bool needsServer(const QString& kind);
    static bool needsKey(const QString& kind);
    static bool hasDomain(const QString& kind);
    // The kind itself when it is not in the catalogue.
    static QString displayName(const QString& kind);
};
