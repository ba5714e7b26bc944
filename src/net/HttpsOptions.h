#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// What the maker of an HTTPS client decides for every request it sends.
struct HttpsOptions
{
    // From sending to the whole reply; 0 or less means the default.
    static constexpr int DefaultTimeoutMs = 30000;
    int timeoutMs = DefaultTimeoutMs;
    // The file the extra roots were read from: a connection is kept for the roots it trusts.
    QString caFile;
    // Trusted beside the system's roots; certificate checks are never switched off.
    QList<QSslCertificate> extraRoots;
};
