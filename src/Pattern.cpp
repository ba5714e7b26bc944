/*
 * Turns one wildcard entry into two case-insensitive expressions, rebuilt together whenever the
 * text changes, and lets the caller choose between them per match. An entry without a scheme
 * accepts any scheme.
 */
#include "Pattern.h"

namespace {
const auto PatternOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
const QString SchemeSeparator = QStringLiteral("://");
const QString AnyScheme = QStringLiteral("\\w+://");
} // namespace

Pattern::Pattern(const QString& text)
{
    setPattern(text);
}

void Pattern::setPattern(const QString& text)
{
    if (text == m_pattern) {
        return;
    }

    // Every character of the text is escaped, so the result is always a valid expression.
    QString e = QRegularExpression::escape(text);
    // escape() has turned each * into \*, so that pair is searched for; it becomes one or more
    // word characters, which exclude dots and hyphens.
    e.replace(QStringLiteral("\\*"), QStringLiteral("\\w+"));
    const bool hasScheme = text.contains(SchemeSeparator);
    if (!hasScheme) {
        e.prepend(AnyScheme);
    }
    // Only the unescaped scheme added above can match here: a leading "*." label becomes optional.
    e.replace(QStringLiteral("://\\w+\\."), QStringLiteral("://(\\w+\\.)?"));

    const QString r = QStringLiteral("^") + e + QStringLiteral("(/.*)?");
    QString s = r;
    if (!hasScheme && !text.startsWith(QLatin1Char('*'))) {
        s.replace(AnyScheme, QStringLiteral("\\w+://(\\w+\\.)?"));
    }

    QRegularExpression regExp(r);
    regExp.setPatternOptions(PatternOptions);
    regExp.optimize();
    // The copy carries the options over; only its pattern is replaced.
    QRegularExpression regExpWithSubdomains(regExp);
    regExpWithSubdomains.setPattern(s);
    regExpWithSubdomains.optimize();

    m_pattern = text;
    m_regExp = regExp;
    m_regExpWithSubdomains = regExpWithSubdomains;
}

bool Pattern::matches(const QString& text, bool withSubdomains) const
{
    const QRegularExpression& expression = withSubdomains ? m_regExpWithSubdomains : m_regExp;
    return expression.match(text).hasMatch();
}

QString Pattern::toString() const
{
    return QStringLiteral("{pattern=%1, regExp=%2, regExpWithSubdomains=%3}")
        .arg(m_pattern, m_regExp.pattern(), m_regExpWithSubdomains.pattern());
}
