// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pattern.h"

namespace {
const auto PatternOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
const QString SchemeSeparator = QStringLiteral("://");
const QString AnyScheme = QStringLiteral("\\w+://");
// A host label, and what "*" stands for in a host: word characters and hyphens.
const QString AnyLabel = QStringLiteral("[\\w-]+");
const QString OptionalLabel = QStringLiteral("([\\w-]+\\.)?");
const QString OptionalPort = QStringLiteral("(:\\d+)?");
// The host of the link ends where the pattern's host ends: a path, a query, a fragment or the end follow.
const QString HostEnd = QStringLiteral("(?=[/?#]|$)");

QString escapedWithWildcard(const QString& text, const QString& wildcard)
{
    QString e = QRegularExpression::escape(text);
    e.replace(QStringLiteral("\\*"), wildcard);
    return e;
}
// The longest run of the pattern's scheme, host or rest without a wildcard: the expressions take
// every such run literally (ignoring case), so a matching link holds each of them. A port may stand
// between host and rest, and a dot after a wildcard may be left out ("*.example.com" takes
// example.com too), so runs end there. Only ASCII, where ignoring case means the same to the
// expressions and to QString.
QString requiredText(const QStringList& parts)
{
    QStringRef longest;
    for (const QString& part : parts) {
        for (const QStringRef& run : part.splitRef(QLatin1Char('*'))) {
            int start = 0;
            while (start < run.size() && run.at(start) == QLatin1Char('.')) {
                ++start;
            }
            if (run.size() - start > longest.size()) {
                longest = run.mid(start);
            }
        }
    }
    for (const QChar c : longest) {
        if (c.unicode() > 0x7f) {
            return QString();
        }
    }
    return longest.toString();
}

} // namespace

Pattern::Pattern(const QString& text)
{
    setPattern(text);
}

void Pattern::setPattern(const QString& entry)
{
    if (entry == m_pattern) {
        return;
    }
    const bool excludes = entry.startsWith(QLatin1Char('!'));
    const QString text = excludes ? entry.mid(1) : entry;

    // The text falls into scheme, host (with a port, if it names one) and the rest from the first
    // "/", "?" or "#". Every part is escaped, so the result is always a valid expression.
    int hostStart = text.indexOf(SchemeSeparator);
    const bool hasScheme = hostStart >= 0;
    hostStart = hasScheme ? hostStart + SchemeSeparator.size() : 0;
    int hostEnd = text.size();
    for (int i = hostStart; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            hostEnd = i;
            break;
        }
    }
    const QString host = text.mid(hostStart, hostEnd - hostStart);
    const QString rest = text.mid(hostEnd);

    QString hostExpression;
    // Without a scheme of its own, a leading "*." label is optional: "*.example.com" takes example.com too.
    if (!hasScheme && host.startsWith(QStringLiteral("*."))) {
        hostExpression = OptionalLabel + escapedWithWildcard(host.mid(2), AnyLabel);
    } else {
        hostExpression = escapedWithWildcard(host, AnyLabel);
    }
    if (!host.contains(QLatin1Char(':'))) {
        hostExpression += OptionalPort;
    }
    const QString schemeExpression
        = hasScheme ? escapedWithWildcard(text.left(hostStart), QStringLiteral("\\w+")) : AnyScheme;
    const QString tail = rest.isEmpty() ? HostEnd : escapedWithWildcard(rest, QStringLiteral("\\w+"));

    const QString r = QStringLiteral("^") + schemeExpression + hostExpression + tail + QStringLiteral("(/.*)?");
    QString s = r;
    if (!hasScheme && !host.startsWith(QLatin1Char('*'))) {
        s = QStringLiteral("^") + schemeExpression + OptionalLabel + hostExpression + tail + QStringLiteral("(/.*)?");
    }

    // Compiled at the first match, not here: of a long list most entries never meet a link of
    // their site, and most lists are loaded by instances that never match at all.
    QRegularExpression regExp(r, PatternOptions);
    QRegularExpression regExpWithSubdomains(s, PatternOptions);

    m_pattern = entry;
    m_excludes = excludes;
    m_required = requiredText({text.left(hostStart), host, rest});
    m_regExp = regExp;
    m_regExpWithSubdomains = regExpWithSubdomains;
}

bool Pattern::matches(const QString& text, bool withSubdomains) const
{
    if (!m_required.isEmpty() && !text.contains(m_required, Qt::CaseInsensitive)) {
        return false;
    }
    const QRegularExpression& expression = withSubdomains ? m_regExpWithSubdomains : m_regExp;
    return expression.match(text).hasMatch();
}

QString Pattern::toString() const
{
    return QStringLiteral("{pattern=%1, regExp=%2, regExpWithSubdomains=%3}")
        .arg(m_pattern, m_regExp.pattern(), m_regExpWithSubdomains.pattern());
}

const Pattern* findMatch(const Patterns& patterns, const QString& text, bool withSubdomains, const Pattern** exclusion)
{
    const Pattern* found = nullptr;
    for (const Pattern& pattern : patterns) {
        if (pattern.excludes()) {
            if (pattern.matches(text, withSubdomains)) {
                if (exclusion) {
                    *exclusion = &pattern;
                }
                return nullptr;
            }
        } else if (!found && pattern.matches(text, withSubdomains)) {
            found = &pattern;
        }
    }
    // An empty entry takes every link, and stands for none.
    return found && !found->isNull() ? found : nullptr;
}
