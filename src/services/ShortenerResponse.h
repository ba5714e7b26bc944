#pragma once

#include <QUrl>

// A shortener service's reading of a reply; a failure exactly when `shortUrl` is not valid.
struct ShortenerResponse
{
    QUrl longUrl;
    QUrl shortUrl;
};
