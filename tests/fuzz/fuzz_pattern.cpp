// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the pattern builder and matcher take any text the user types or an INI file
// holds. Input: the pattern, then after the first line feed a text to match (the pattern itself
// when there is none).
#include "Pattern.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int split = bytes.indexOf('\n');
    const QString text = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString candidate = split < 0 ? text : QString::fromUtf8(bytes.mid(split + 1));

    const Pattern pattern(text);
    // Every character is escaped: whatever the text, both expressions compile.
    if (!pattern.regExp().isValid() || !pattern.regExpWithSubdomains().isValid()) {
        std::abort();
    }
    // The quick look for the pattern's literal text never turns away what the expressions take.
    if (pattern.matches(candidate, false) != pattern.regExp().match(candidate).hasMatch()
        || pattern.matches(candidate, true) != pattern.regExpWithSubdomains().match(candidate).hasMatch()) {
        std::abort();
    }
    // A plain host or path (no wildcard, no scheme) matches itself behind any scheme.
    if (!text.contains(QLatin1Char('*')) && !text.contains(QLatin1String("://"))
        && !pattern.matches(QStringLiteral("https://") + text, false)) {
        std::abort();
    }
    pattern.toString();
    return 0;
}
