// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// One version offered by an appcast.
struct AppcastItem
{
    QVersionNumber version;
    // What the user is shown: the short version string when there is one.
    QString displayVersion;
    QString title;
    QUrl link;
};

// An appcast: an RSS 2.0 feed whose items carry the Sparkle version attributes.
class Appcast
{
public:
    // An invalid appcast, with error() telling why, when the document is malformed.
    static Appcast parse(const QByteArray& document);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QList<AppcastItem> items() const { return m_items; }

    // The newest item when it is newer than the given version.
    std::optional<AppcastItem> newerThan(const QVersionNumber& current) const;

    static const QString SparkleNamespace;

private:
    QList<AppcastItem> m_items;
    QString m_error;
};
