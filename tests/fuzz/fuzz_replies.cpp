// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: every shortening service reads replies a server (or anyone between) chose.
// Input: the HTTP status on the first line, then the body. Each input goes to every kind the
// factory knows, so a service added later is fuzzed without a change here.
#include "ServiceCatalogue.h"
#include "ShortenerService.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int split = bytes.indexOf('\n');
    bool statusRead = false;
    const int status = split < 0 ? 200 : bytes.left(split).trimmed().toInt(&statusRead);
    const QByteArray body = split < 0 ? bytes : bytes.mid(split + 1);

    for (const QString& kind : ServiceCatalogue::kinds()) {
        const ServiceChoice choice{kind, QStringLiteral("https://127.0.0.1:1"), QString(), QStringLiteral("K3y")};
        std::unique_ptr<ShortenerService> service = ServiceCatalogue::create(choice);
        const ShortenerResponse reply = service->handleReply(statusRead ? status : 200, body);
        // A failure always says why.
        if (!reply.shortUrl.isValid() && service->errorString().isEmpty()) {
            std::abort();
        }
        service->errorDetail(body);
        service->handleResponse(body);
    }
    return 0;
}
