#pragma once

#include <QByteArray>
#include <QNetworkRequest>

// What a shortener service wants sent: a GET of `request`, or a POST of `body` to it.
struct ShortenerRequest
{
    bool usePost = false;
    QNetworkRequest request;
    QByteArray body;
};
