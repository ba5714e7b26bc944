#pragma once

#include <QByteArray>
#include <QNetworkRequest>

// What is to be sent: a GET of `request`, or a POST of `body` to it.
struct HttpsRequest
{
    bool usePost = false;
    QNetworkRequest request;
    QByteArray body;
};
