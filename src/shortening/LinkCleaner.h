// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Takes the tracking out of a copied link: a known redirect wrapper gives way to the link it
// carries, and known tracking parameters are removed from the query. Everything else stays exactly
// as it was copied: the other parameters in their order and encoding, the fragment, the host as
// spelled. The rules are data (cleaning-rules.json, compiled in); a cleaner is made once and then
// only reads, so one link costs a few string scans.
class LinkCleaner
{
public:
    // Wrappers carrying wrappers are unwrapped up to this depth; deeper, the link is left alone.
    static constexpr int MaxDepth = 4;

    // A name, or a prefix ending in "*", compared without regard to case.
    struct NameRule
    {
        QString name;
        bool prefix = false;
    };
    // Host names in lower case; "*.example.com" takes example.com and every subdomain of it.
    using Hosts = QStringList;
    struct ParameterRule
    {
        QVector<NameRule> names;
        // Empty: every site.
        Hosts hosts;
    };
    struct WrapperRule
    {
        Hosts hosts;
        QString path;
        // The query parameters that may carry the link, tried in order.
        QStringList parameters;
    };

    LinkCleaner() = default;

    // The rules of `json` (see the README for the format); false, with the reason in `error`, and
    // no rule taken when the document is not such rules.
    bool load(const QByteArray& json, QString* error = nullptr);
    // The cleaner of the rules built into the program, read once per process.
    static const LinkCleaner& builtIn();

    // Also removes these parameter names (a trailing "*" makes a prefix), on every site: the user's own.
    void setExtraParameters(const QStringList& names);
    // Splits the user's text of names at commas and white space.
    static QStringList parseNames(const QString& text);

    // The cleaned link; `link` itself when it is no http(s) link or nothing applies.
    QString clean(const QString& link) const;

    const QVector<ParameterRule>& parameterRules() const { return m_parameters; }
    const QVector<WrapperRule>& wrapperRules() const { return m_wrappers; }

private:
    // The link `link` carries when it is a wrapper of the rules, else empty.
    QString unwrapped(const QString& link) const;
    QString withoutTracking(const QString& link) const;

    QVector<ParameterRule> m_parameters;
    QVector<WrapperRule> m_wrappers;
    QVector<NameRule> m_extra;
};
