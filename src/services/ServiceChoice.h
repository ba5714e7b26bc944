// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which shortening service to use and how to reach it. A value that is empty is not chosen.
struct ServiceChoice
{
    // "bitly", "bitly-v3", "shlink", "yourls", "kutt" or "isgd".
    QString kind;
    // Base address "https://host[:port][/prefix]" of a self-hosted service, or an override of a
    // public service's API address; empty: the public service's own.
    QString url;
    // Bitly's custom short domain.
    QString domain;
    // The access key or token: a secret, never logged, shown or written to a file.
    QString key;

    // The choice in effect: the kind is the first one set. What the deployment pinned always wins;
    // the user's values count only for the kind the user chose, the build's only for its own kind,
    // so an address or key is never sent to another service than the one it was given for.
    static ServiceChoice resolve(const ServiceChoice& pinned, const ServiceChoice& user, const ServiceChoice& defaults);
};
