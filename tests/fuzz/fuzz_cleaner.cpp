// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the link cleaner takes whatever text is copied. Input: the link, then after the
// first line feed the user's extra parameter names. Cleaning never crashes, and a cleaned link is
// clean: cleaning it again changes nothing.
#include "LinkCleaner.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int split = bytes.indexOf('\n');
    const QString link = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));

    LinkCleaner cleaner = LinkCleaner::builtIn();
    if (split >= 0) {
        cleaner.setExtraParameters(LinkCleaner::parseNames(QString::fromUtf8(bytes.mid(split + 1))));
    }
    const QString cleaned = cleaner.clean(link);
    if (cleaner.clean(cleaned) != cleaned) {
        std::abort();
    }
    // Only web links are touched.
    if (!link.startsWith(QLatin1String("http"), Qt::CaseInsensitive) && cleaned != link) {
        std::abort();
    }
    return 0;
}
