#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVector>

// One entry of the user's list of web sites, compiled into two regular expressions:
// one that accepts a single extra subdomain label in front of the host, one that does not.
class Pattern
{
public:
    Pattern() = default;
    explicit Pattern(const QString& text);

    void setPattern(const QString& text);
    const QString& pattern() const { return m_pattern; }
    bool isNull() const { return m_pattern.isNull(); }
    bool matches(const QString& text, bool withSubdomains) const;
    QString toString() const;

    const QRegularExpression& regExp() const { return m_regExp; }
    const QRegularExpression& regExpWithSubdomains() const { return m_regExpWithSubdomains; }

private:
    QString m_pattern;
    QRegularExpression m_regExp;
    QRegularExpression m_regExpWithSubdomains;
};

using Patterns = QVector<Pattern>;
