// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkCleaner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>

// Outside any namespace, as the resource system wants it.
static void initCleaningResource()
{
    // Registers the resource explicitly, because a linker can drop its automatic registration when
    // the code is in a static library; builtIn() could not open the rules then.
    Q_INIT_RESOURCE(cleaning);
}

namespace {

// Where the parts of an http(s) link start, found without parsing it into a QUrl: whatever is not
// removed stays as it was copied.
struct Parts
{
    // In lower case, without user info, port or trailing dots; an IPv6 address keeps its brackets.
    QString host;
    // Index of the path, of "?" (-1: none), of "#" (-1: none).
    int path = 0;
    int query = -1;
    int fragment = -1;

    // The path ends at the "?" if there is one, else at the "#", else with the link. split()
    // leaves `query` at -1 for a "?" after the "#", so the order of these tests is enough.
    int pathEnd(int size) const { return query >= 0 ? query : fragment >= 0 ? fragment : size; }
    int queryEnd(int size) const { return fragment >= 0 ? fragment : size; }
};

bool startsWithHttp(const QString& text)
{
    return text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

bool split(const QString& link, Parts* parts)
{
    if (!startsWithHttp(link)) {
        return false;
    }
    const int authority = link.indexOf(QLatin1String("://")) + 3;
    int end = link.size();
    for (int i = authority; i < link.size(); ++i) {
        const QChar c = link.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            end = i;
            break;
        }
    }
    QStringRef host = link.midRef(authority, end - authority);
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    // The colons inside an IPv6 literal are no port separators, so the bracketed form is cut at
    // its "]". Without a "]" the host becomes empty.
    if (host.startsWith(QLatin1Char('['))) {
        host = host.left(host.indexOf(QLatin1Char(']')) + 1);
    } else if (const int colon = host.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = host.left(colon);
    }
    // "example.com." names the same host as "example.com", so the same rules must match it.
    while (host.endsWith(QLatin1Char('.'))) {
        host.chop(1);
    }
    parts->host = host.toString().toLower();
    parts->path = end;
    parts->fragment = link.indexOf(QLatin1Char('#'), end);
    const int question = link.indexOf(QLatin1Char('?'), end);
    // A "?" after the "#" belongs to the fragment and starts no query.
    parts->query = question >= 0 && (parts->fragment < 0 || question < parts->fragment) ? question : -1;
    return true;
}

// The comparison is exact because split() and load() both lower the case. "*.example.com" matches
// example.com and a.example.com, but not badexample.com: the character before the domain must be a
// dot.
bool hostMatches(const QString& host, const LinkCleaner::Hosts& hosts)
{
    for (const QString& rule : hosts) {
        if (rule.startsWith(QLatin1String("*."))) {
            const QStringRef domain = rule.midRef(2);
            if (host == domain
                || (host.endsWith(domain) && host.at(host.size() - domain.size() - 1) == QLatin1Char('.'))) {
                return true;
            }
        } else if (host == rule) {
            return true;
        }
    }
    return false;
}

int hexValue(char u)
{
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

// Percent-decodes `text` once; false for a "%" without two hex digits, or bytes that are no UTF-8.
bool percentDecoded(const QStringRef& text, QString* decoded)
{
    const QByteArray encoded = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (int i = 0; i < encoded.size(); ++i) {
        if (encoded.at(i) != '%') {
            bytes.append(encoded.at(i));
            continue;
        }
        // The bounds test covers both digits, and the second is read only if the first is valid. A
        // "%" or "%4" at the end of the text therefore fails without reading past it.
        const int high = i + 2 < encoded.size() ? hexValue(encoded.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(encoded.at(i + 2)) : -1;
        if (low < 0) {
            return false;
        }
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    *decoded = QString::fromUtf8(bytes);
    // fromUtf8() puts a replacement character in place of invalid bytes, so encoding the result
    // again shows the loss: "%FF" comes back as three bytes instead of one and is refused.
    return decoded->toUtf8() == bytes;
}

// A link the monitor would take: http(s), nothing that ends a link inside it, valid, with a host.
bool isWebLink(const QString& text)
{
    if (!startsWithHttp(text)) {
        return false;
    }
    // This runs on decoded text, where an escape such as "%20" or "%0A" has become a real space or
    // line break.
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.isSpace()) {
            return false;
        }
    }
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

// Only the first "=" separates, so "a=b=c" is named "a"; a segment without "=" is all name. The
// name stays percent-encoded, as it was copied.
QStringRef nameOf(const QStringRef& segment)
{
    const int equals = segment.indexOf(QLatin1Char('='));
    return equals < 0 ? segment : segment.left(equals);
}

bool nameMatches(const QStringRef& name, const QVector<LinkCleaner::NameRule>& rules)
{
    for (const LinkCleaner::NameRule& rule : rules) {
        if (rule.prefix ? name.startsWith(rule.name, Qt::CaseInsensitive)
                        : name.compare(rule.name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// "utm_*" becomes the prefix "utm_"; without a final "*" the name has to match in full, in either
// case without regard to letter case.
LinkCleaner::NameRule nameRule(const QString& text)
{
    if (text.endsWith(QLatin1Char('*'))) {
        return {text.left(text.size() - 1), true};
    }
    return {text, false};
}

// A non-empty array of non-empty strings, else empty.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString() || item.toString().trimmed().isEmpty()) {
            // One bad item discards the entire list, so the callers in load() refuse the rule
            // instead of applying half of it.
            return {};
        }
        list.append(item.toString().trimmed());
    }
    return list;
}

} // namespace

// Rules are gathered in local lists and replace the members only once all have been accepted, so a
// failed load keeps the earlier rules. `error` may be null.
bool LinkCleaner::load(const QByteArray& json, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        // Valid JSON such as an array gives no parse error, so that case needs its own text.
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not an object"));
    }
    const QJsonObject root = document.object();
    QVector<ParameterRule> parameters;
    for (const QJsonValue& value : root.value(QStringLiteral("parameters")).toArray()) {
        const QJsonObject rule = value.toObject();
        const QStringList names = strings(rule.value(QStringLiteral("names")));
        const QJsonValue hosts = rule.value(QStringLiteral("hosts"));
        // A rule without "hosts" applies on every host. A "hosts" that is present but empty or
        // malformed is refused, since it would otherwise read as no restriction at all.
        if (names.isEmpty() || !rule.value(QStringLiteral("comment")).isString()
            || (!hosts.isUndefined() && strings(hosts).isEmpty())) {
            return fail(QStringLiteral("parameter rule %1 lacks names or a comment").arg(parameters.size() + 1));
        }
        ParameterRule parsed;
        for (const QString& name : names) {
            parsed.names.append(nameRule(name));
        }
        for (const QString& host : strings(hosts)) {
            parsed.hosts.append(host.toLower());
        }
        parameters.append(parsed);
    }
    QVector<WrapperRule> wrappers;
    for (const QJsonValue& value : root.value(QStringLiteral("wrappers")).toArray()) {
        const QJsonObject rule = value.toObject();
        WrapperRule parsed;
        for (const QString& host : strings(rule.value(QStringLiteral("hosts")))) {
            parsed.hosts.append(host.toLower());
        }
        parsed.path = rule.value(QStringLiteral("path")).toString();
        parsed.parameters = strings(rule.value(QStringLiteral("parameters")));
        // The path must begin with "/" because unwrapped() compares it with the link's full path,
        // taking an empty one as "/".
        if (parsed.hosts.isEmpty() || !parsed.path.startsWith(QLatin1Char('/')) || parsed.parameters.isEmpty()
            || !rule.value(QStringLiteral("comment")).isString()) {
            return fail(QStringLiteral("wrapper rule %1 lacks hosts, a path, parameters or a comment")
                            .arg(wrappers.size() + 1));
        }
        wrappers.append(parsed);
    }
    m_parameters = parameters;
    m_wrappers = wrappers;
    return true;
}

// The rules are loaded on the first call and shared from then on. The resource has to be
// registered before the file is opened, and a failure ends the program.
const LinkCleaner& LinkCleaner::builtIn()
{
    static const LinkCleaner cleaner = [] {
        initCleaningResource();
        LinkCleaner made;
        QFile file(QStringLiteral(":/cleaning/rules.json"));
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !made.load(file.readAll(), &error)) {
            qFatal("The built-in cleaning rules do not load: %s", qPrintable(error));
        }
        return made;
    }();
    return cleaner;
}

QStringList LinkCleaner::parseNames(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QStringList names;
    for (const QString& name : text.split(separators, Qt::SkipEmptyParts)) {
        // "*" alone would remove every parameter.
        if (name != QLatin1String("*")) {
            names.append(name);
        }
    }
    return names;
}

// Replaces the earlier names; they apply on every host. "*" is dropped here too, since the names
// need not come from parseNames() and it would become an empty prefix that matches any name.
void LinkCleaner::setExtraParameters(const QStringList& names)
{
    m_extra.clear();
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && trimmed != QLatin1String("*")) {
            m_extra.append(nameRule(trimmed));
        }
    }
}

QString LinkCleaner::clean(const QString& link) const
{
    // Unwrapping and removing alternate until neither changes the link, so that cleaning a cleaned
    // link changes nothing; a link still wrapped past the depth is left as it was.
    QString current = link;
    int unwraps = 0;
    // Removing twice in a row changes nothing more, so there are at most MaxDepth unwraps,
    // MaxDepth + 1 removals around them and one last pass that ends the loop: 2 * MaxDepth + 2
    // steps.
    for (int step = 0; step < 2 * MaxDepth + 2; ++step) {
        // Unwrapping comes first, so that a tracking rule cannot remove the parameter that carries
        // the inner link.
        const QString inner = unwrapped(current);
        if (!inner.isEmpty()) {
            if (++unwraps > MaxDepth) {
                return link;
            }
            current = inner;
            continue;
        }
        const QString stripped = withoutTracking(current);
        if (stripped == current) {
            return current;
        }
        current = stripped;
    }
    return link;
}

QString LinkCleaner::unwrapped(const QString& link) const
{
    Parts parts;
    if (m_wrappers.isEmpty() || !split(link, &parts) || parts.query < 0) {
        return QString();
    }
    // Static because a QStringRef only points to its string, which has to outlive `path`.
    static const QString root = QStringLiteral("/");
    QStringRef path = link.midRef(parts.path, parts.pathEnd(link.size()) - parts.path);
    if (path.isEmpty()) {
        path = QStringRef(&root);
    }
    const QVector<QStringRef> segments
        = link.midRef(parts.query + 1, parts.queryEnd(link.size()) - parts.query - 1).split(QLatin1Char('&'));
    for (const WrapperRule& rule : m_wrappers) {
        if (path != rule.path || !hostMatches(parts.host, rule.hosts)) {
            continue;
        }
        // The order of the rule's parameters decides, not their order in the link. A value that
        // does not decode to a web link is passed over and the search goes on.
        for (const QString& parameter : rule.parameters) {
            for (const QStringRef& segment : segments) {
                // Parameter names are case-sensitive here, unlike tracking names. Equal sizes mean
                // that the segment has no "=" and so no value.
                if (nameOf(segment) != parameter || segment.size() == parameter.size()) {
                    continue;
                }
                QString carried;
                if (percentDecoded(segment.mid(parameter.size() + 1), &carried) && isWebLink(carried)) {
                    return carried;
                }
            }
        }
    }
    return QString();
}

QString LinkCleaner::withoutTracking(const QString& link) const
{
    Parts parts;
    if (!split(link, &parts) || parts.query < 0) {
        return link;
    }
    const int queryEnd = parts.queryEnd(link.size());
    const QVector<QStringRef> segments
        = link.midRef(parts.query + 1, queryEnd - parts.query - 1).split(QLatin1Char('&'));
    QStringList kept;
    bool removed = false;
    for (const QStringRef& segment : segments) {
        const QStringRef name = nameOf(segment);
        // Segments without a name, as between the two "&" of "a=1&&b=2", are always kept.
        bool tracking = !name.isEmpty() && nameMatches(name, m_extra);
        for (int i = 0; !tracking && i < m_parameters.size(); ++i) {
            const ParameterRule& rule = m_parameters.at(i);
            tracking = !name.isEmpty() && (rule.hosts.isEmpty() || hostMatches(parts.host, rule.hosts))
                && nameMatches(name, rule.names);
        }
        if (tracking) {
            removed = true;
        } else {
            kept.append(segment.toString());
        }
    }
    // Handing back the same text is how clean() learns that nothing is left to remove.
    if (!removed) {
        return link;
    }
    QString cleaned = link.left(parts.query);
    // When no segment is left the "?" goes too: "/p?utm_source=x#top" ends as "/p#top".
    if (!kept.isEmpty()) {
        cleaned += QLatin1Char('?') + kept.join(QLatin1Char('&'));
    }
    // `queryEnd` is the index of the "#" or the link's size, so this adds the fragment with its
    // "#", or nothing.
    return cleaned + link.midRef(queryEnd);
}
