#pragma once

#include <QString>

// Which shortening service to use and how to reach it. A value that is empty is not chosen.
struct ServiceChoice
{
    // "bitly", "bitly-v3", "shlink", "yourls", "kutt" or "isgd".
    QString kind;
    // Base address "https://host[:port]" of a self-hosted service, or an override of a public
    // service's API address; empty: the public service's own.
    QString url;
    // Bitly's custom short domain.
    QString domain;
    // The access key or token: a secret, never logged, shown or written to a file.
    QString key;
};
