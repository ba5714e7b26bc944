#include "Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

namespace {

const QString StartOnLoginKey = QStringLiteral("start_on_login");
const QString NotificationsKey = QStringLiteral("notifications");
const QString CheckUpdateKey = QStringLiteral("check_update_on_startup");
const QString LinkHammerKey = QStringLiteral("link_hammer");
const QString SubdomainsDisabledKey = QStringLiteral("subdomains_disabled");
const QString ShortenHotkeyKey = QStringLiteral("shorten_hotkey");
const QString ServiceKindKey = QStringLiteral("service/kind");
const QString ServiceUrlKey = QStringLiteral("service/url");
const QString ServiceDomainKey = QStringLiteral("service/domain");
const QString LeasingStartKey = QStringLiteral("r1");
const QString QueriesLeftKey = QStringLiteral("r2");
const QString ClipsArray = QStringLiteral("clips");
const QString UrlKey = QStringLiteral("url");

QSettings openStore()
{
    return QSettings(QSettings::IniFormat,
                     QSettings::UserScope,
                     QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

// What the store refused to take, per INI file, until a later write succeeds.
struct Unsaved
{
    QVariantMap values;
    std::optional<QStringList> patterns;
};

QHash<QString, Unsaved>& unsavedByFile()
{
    static QHash<QString, Unsaved> unsaved;
    return unsaved;
}

Unsaved* unsavedFor(const QString& file)
{
    QHash<QString, Unsaved>& all = unsavedByFile();
    const auto found = all.find(file);
    return found == all.end() ? nullptr : &found.value();
}

// QSettings says only "access error"; a probe of the folder tells the user why.
QString writeProblem(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        return QCoreApplication::translate("Settings", "the folder %1 cannot be created").arg(folder);
    }
    if (info.isDir()) {
        return QCoreApplication::translate("Settings", "%1 is a folder").arg(file);
    }
    QTemporaryFile probe(folder + QStringLiteral("/.Corvala-XXXXXX"));
    if (!probe.open()) {
        return QCoreApplication::translate("Settings", "the folder %1 is not writable (%2)")
            .arg(folder, probe.errorString());
    }
    if (probe.write(QByteArray(4096, ' ')) != 4096 || !probe.flush()) {
        return QCoreApplication::translate("Settings", "the folder %1 is not writable (%2)")
            .arg(folder, probe.errorString());
    }
    QFile existing(file);
    if (existing.exists() && !existing.open(QIODevice::ReadWrite)) {
        return QCoreApplication::translate("Settings", "the file %1 is not writable (%2)")
            .arg(file, existing.errorString());
    }
    return QCoreApplication::translate("Settings", "the file %1 could not be written").arg(file);
}

} // namespace

Settings::Settings(QObject* parent)
    : QObject(parent)
{
    loadPatterns();
    // Connected first, so every other receiver of changed() sees the reloaded list.
    connect(this, &Settings::changed, this, &Settings::loadPatterns);
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue) const
{
    const QSettings store = openStore();
    if (const Unsaved* unsaved = unsavedFor(store.fileName())) {
        const auto found = unsaved->values.constFind(key);
        if (found != unsaved->values.constEnd()) {
            return found.value();
        }
    }
    return store.value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    unsavedByFile()[openStore().fileName()].values.insert(key, value);
    commit();
    emit changed();
}

void Settings::commit()
{
    QSettings store = openStore();
    const QString file = store.fileName();
    const Unsaved unsaved = unsavedByFile().value(file);
    for (auto it = unsaved.values.constBegin(); it != unsaved.values.constEnd(); ++it) {
        store.setValue(it.key(), it.value());
    }
    if (unsaved.patterns) {
        store.beginWriteArray(ClipsArray, unsaved.patterns->size());
        for (int i = 0; i < unsaved.patterns->size(); ++i) {
            store.setArrayIndex(i);
            store.setValue(UrlKey, unsaved.patterns->at(i));
        }
        store.endArray();
    }
    store.sync();
    if (store.status() == QSettings::NoError) {
        unsavedByFile().remove(file);
        return;
    }
    const QString reason = writeProblem(file);
    qWarning() << "Settings not saved, kept for this run only:" << file << reason;
    static QSet<QString> reported;
    if (!reported.contains(reason)) {
        reported.insert(reason);
        emit saveFailed(reason);
    }
}

QStringList Settings::patternStrings() const
{
    QStringList strings;
    strings.reserve(m_patterns.size());
    for (const Pattern& pattern : m_patterns) {
        strings.append(pattern.pattern());
    }
    return strings;
}

bool Settings::startOnLoginEnabled() const
{
    return value(StartOnLoginKey, false).toBool();
}

void Settings::setStartOnLoginEnabled(bool enabled)
{
    setValue(StartOnLoginKey, enabled);
}

bool Settings::notificationsEnabled() const
{
    return value(NotificationsKey, true).toBool();
}

void Settings::setNotificationsEnabled(bool enabled)
{
    setValue(NotificationsKey, enabled);
}

bool Settings::checkUpdateOnStartup() const
{
    return value(CheckUpdateKey, true).toBool();
}

void Settings::setCheckUpdateOnStartup(bool enabled)
{
    setValue(CheckUpdateKey, enabled);
}

bool Settings::linkHammerEnabled() const
{
    return value(LinkHammerKey, true).toBool();
}

void Settings::setLinkHammerEnabled(bool enabled)
{
    setValue(LinkHammerKey, enabled);
}

bool Settings::subdomainsDisabled() const
{
    return value(SubdomainsDisabledKey, false).toBool();
}

void Settings::setSubdomainsDisabled(bool disabled)
{
    setValue(SubdomainsDisabledKey, disabled);
}

bool Settings::shortenHotkeyEnabled() const
{
    return value(ShortenHotkeyKey, false).toBool();
}

void Settings::setShortenHotkeyEnabled(bool enabled)
{
    setValue(ShortenHotkeyKey, enabled);
}

QString Settings::serviceKind() const
{
    return value(ServiceKindKey, QString()).toString();
}

void Settings::setServiceKind(const QString& kind)
{
    setValue(ServiceKindKey, kind);
}

QString Settings::serviceUrl() const
{
    return value(ServiceUrlKey, QString()).toString();
}

void Settings::setServiceUrl(const QString& url)
{
    setValue(ServiceUrlKey, url);
}

QString Settings::serviceDomain() const
{
    return value(ServiceDomainKey, QString()).toString();
}

void Settings::setServiceDomain(const QString& domain)
{
    setValue(ServiceDomainKey, domain);
}

quint32 Settings::leasingStartUtc() const
{
    return value(LeasingStartKey, 0).toUInt();
}

void Settings::setLeasingStartUtc(quint32 seconds)
{
    qDebug() << "Leasing moved to" << seconds;
    setValue(LeasingStartKey, seconds);
}

quint32 Settings::queriesLeft() const
{
    return value(QueriesLeftKey, 0).toUInt();
}

void Settings::setQueriesLeft(quint32 count)
{
    qDebug() << "Queries left:" << count;
    setValue(QueriesLeftKey, count);
}

void Settings::loadPatterns()
{
    Patterns patterns;
    QSettings store = openStore();
    if (const Unsaved* unsaved = unsavedFor(store.fileName()); unsaved && unsaved->patterns) {
        for (const QString& text : *unsaved->patterns) {
            patterns.append(Pattern(text));
        }
        m_patterns = patterns;
        return;
    }
    // The entries present are read, in order. A valid size hides the stale entries a shorter list
    // leaves behind; a damaged one (huge, negative, not a number) is no reason to lose the rest.
    store.beginGroup(ClipsArray);
    bool sizeValid = false;
    const int size = store.value(QStringLiteral("size")).toInt(&sizeValid);
    QVector<int> indexes;
    for (const QString& group : store.childGroups()) {
        bool isIndex = false;
        const int index = group.toInt(&isIndex);
        if (isIndex && index >= 1 && (!sizeValid || size < 0 || index <= size)) {
            indexes.append(index);
        }
    }
    std::sort(indexes.begin(), indexes.end());
    for (int index : indexes) {
        patterns.append(Pattern(store.value(QString::number(index) + QLatin1Char('/') + UrlKey).toString()));
    }
    store.endGroup();
    m_patterns = patterns;
}

void Settings::savePatterns()
{
    unsavedByFile()[openStore().fileName()].patterns = patternStrings();
    commit();
}

int Settings::indexOfPattern(const QString& text) const
{
    int index = 0;
    while (index < m_patterns.size() && m_patterns.at(index).pattern() != text) {
        ++index;
    }
    return index;
}

void Settings::addPattern(QString pattern)
{
    qDebug() << "Adding pattern" << pattern;
    if (indexOfPattern(pattern) < m_patterns.size()) {
        qWarning() << "Pattern not added: already present.";
        return;
    }
    m_patterns.append(Pattern(pattern));
    savePatterns();
    emit changed();
    qInfo() << "Pattern added.";
}

void Settings::replacePattern(QString prev, QString pattern)
{
    qDebug() << "Replacing pattern" << prev << "with" << pattern;
    const int index = indexOfPattern(prev);
    if (index == m_patterns.size()) {
        qWarning() << "Pattern not replaced: original not found.";
        return;
    }
    m_patterns[index].setPattern(pattern);
    savePatterns();
    emit changed();
    qInfo() << "Pattern replaced.";
}

void Settings::removePattern(QString pattern)
{
    qDebug() << "Removing pattern" << pattern;
    const int index = indexOfPattern(pattern);
    if (index == m_patterns.size()) {
        qWarning() << "Pattern not removed: original not found.";
        return;
    }
    m_patterns.remove(index);
    savePatterns();
    emit changed();
    qInfo() << "Pattern removed.";
}
