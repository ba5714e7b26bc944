// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Appcast.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

// Reads an RSS appcast into a list of items and picks the newest one above a given version.
// parse() first collects the raw texts of the items while streaming through the XML, then
// validates them and builds the public items. Its result is all or nothing: a broken document or a
// single bad item leaves m_error set and the list empty, so newerThan() then finds nothing.
const QString Appcast::SparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

namespace {

// Accepts a plain dotted version only: "1.4.0", not "1.4.0-beta" or "1.4 final". The text is
// checked by hand: QVersionNumber's suffix index of a QString comes out wrong in optimised builds.
QVersionNumber strictVersion(const QString& text)
{
    // "1..2" or "v1.0" fails the pattern and comes back as a null version, which parse() turns
    // into an error.
    static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QString trimmed = text.trimmed();
    return dotted.match(trimmed).hasMatch() ? QVersionNumber::fromString(trimmed) : QVersionNumber();
}

// The texts as found in the document: which of two sources wins is settled only after the whole
// item is read, so the order of its elements does not matter.
struct RawItem
{
    QString title;
    QString link;
    QString version;
    QString shortVersion;
    QString enclosureVersion;
    QString enclosureShortVersion;
};

// Expects the reader on the item's start element and leaves it on the matching end. Each branch
// has to consume its element to the end, or the loop would go on among that element's children.
void readItem(QXmlStreamReader& reader, RawItem& item)
{
    while (reader.readNextStartElement()) {
        const bool sparkle = reader.namespaceUri() == Appcast::SparkleNamespace;
        const QStringRef name = reader.name();
        if (reader.namespaceUri().isEmpty() && name == QLatin1String("title")) {
            item.title = reader.readElementText().trimmed();
        } else if (reader.namespaceUri().isEmpty() && name == QLatin1String("link")) {
            item.link = reader.readElementText().trimmed();
        } else if (sparkle && name == QLatin1String("version")) {
            item.version = reader.readElementText();
        } else if (sparkle && name == QLatin1String("shortVersionString")) {
            item.shortVersion = reader.readElementText();
        } else if (reader.namespaceUri().isEmpty() && name == QLatin1String("enclosure")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            item.enclosureVersion = attributes.value(Appcast::SparkleNamespace, QLatin1String("version")).toString();
            item.enclosureShortVersion
                = attributes.value(Appcast::SparkleNamespace, QLatin1String("shortVersionString")).toString();
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
}

} // namespace

Appcast Appcast::parse(const QByteArray& document)
{
    Appcast appcast;
    QList<RawItem> rawItems;
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("rss")) {
        appcast.m_error = reader.hasError() ? reader.errorString() : QStringLiteral("not an RSS document");
        return appcast;
    }
    bool channelSeen = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("channel")) {
            reader.skipCurrentElement();
            continue;
        }
        channelSeen = true;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("item") && reader.namespaceUri().isEmpty()) {
                rawItems.append(RawItem());
                readItem(reader, rawItems.last());
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // readNextStartElement() returns false at an element's end and on an XML error alike, so a
    // truncated document leaves the loops just as a complete one does; only this check tells them
    // apart.
    if (reader.hasError()) {
        appcast.m_error = reader.errorString();
        return appcast;
    }
    if (!channelSeen) {
        appcast.m_error = QStringLiteral("no channel");
        return appcast;
    }

    for (const RawItem& raw : qAsConst(rawItems)) {
        // The item's own elements win over the enclosure's attributes.
        const QString versionText = raw.version.isEmpty() ? raw.enclosureVersion : raw.version;
        const QString shortVersion = raw.shortVersion.isEmpty() ? raw.enclosureShortVersion : raw.shortVersion;
        AppcastItem item;
        item.version = strictVersion(versionText);
        // With version "1.4.0" and a short version "1.4 final" the user sees "1.4 final"; with no
        // short version, "1.4.0".
        item.displayVersion = shortVersion.trimmed().isEmpty() ? versionText.trimmed() : shortVersion.trimmed();
        item.title = raw.title;
        item.link = QUrl(raw.link, QUrl::StrictMode);
        if (item.version.isNull()) {
            appcast.m_error = QStringLiteral("item without a valid version: \"%1\"").arg(versionText);
        } else if (!item.link.isValid()
                   || (item.link.scheme() != QLatin1String("https") && item.link.scheme() != QLatin1String("http"))) {
            // The link is opened in the browser: only web addresses are taken.
            appcast.m_error = QStringLiteral("item without a web link: \"%1\"").arg(raw.link);
        }
        if (!appcast.m_error.isEmpty()) {
            appcast.m_items.clear();
            return appcast;
        }
        appcast.m_items.append(item);
    }
    return appcast;
}

std::optional<AppcastItem> Appcast::newerThan(const QVersionNumber& current) const
{
    // Normalized, so that "0.13.1.0" is the same version as "0.13.1", not a newer one.
    const QVersionNumber running = current.normalized();
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : m_items) {
        const QVersionNumber version = item.version.normalized();
        // The feed's order does not matter: running 1.3 with items 1.4, 1.5 and 1.4.2 gives 1.5.
        // The comparison is strict, so of two equal versions the earlier item stays.
        if (QVersionNumber::compare(version, running) > 0
            && (!newest || QVersionNumber::compare(version, newest->version.normalized()) > 0)) {
            newest = item;
        }
    }
    return newest;
}
