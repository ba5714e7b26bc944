// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVector>

// One entry of the user's list of web sites, compiled into two regular expressions:
// one that accepts a single extra subdomain label in front of the host, one that does not.
// An entry starting with "!" excludes: a link it matches is never shortened, whatever else matches.
class Pattern
{
public:
    // The longest text taken as a pattern: far beyond any real address, and it keeps a damaged or
    // hostile list from costing megabytes per entry.
    static constexpr int MaxLength = 2048;

    Pattern() = default;
    explicit Pattern(const QString& text);

    void setPattern(const QString& text);
    const QString& pattern() const { return m_pattern; }
    bool isNull() const { return m_pattern.isNull(); }
    // Starts with "!": matches() then tells whether the rest of the text matches.
    bool excludes() const { return m_excludes; }
    bool matches(const QString& text, bool withSubdomains) const;
    QString toString() const;

    const QRegularExpression& regExp() const { return m_regExp; }
    const QRegularExpression& regExpWithSubdomains() const { return m_regExpWithSubdomains; }

private:
    QString m_pattern;
    bool m_excludes = false;
    // Text every matching link contains, in any case; a link without it is turned away before the
    // expressions are compiled. Empty: every link goes to the expressions.
    QString m_required;
    QRegularExpression m_regExp;
    QRegularExpression m_regExpWithSubdomains;
};

using Patterns = QVector<Pattern>;

// The first entry of `patterns` that takes `text`; null when none does, or when an exclusion does,
// wherever it stands in the list. `exclusion`, if given, learns the exclusion that matched.
const Pattern*
findMatch(const Patterns& patterns, const QString& text, bool withSubdomains, const Pattern** exclusion = nullptr);
