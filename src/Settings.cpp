// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString StartOnLoginKey = QStringLiteral("start_on_login");
const QString NotificationsKey = QStringLiteral("notifications");
const QString NotificationStyleKey = QStringLiteral("notificationStyle");
const QString CheckUpdateKey = QStringLiteral("check_update_on_startup");
// The keys keep the names of the first version, which users' files hold: the master switch is
// "link_hammer", the pattern list "clips", the quota's window start and count "r1" and "r2".
const QString ShorteningSwitchKey = QStringLiteral("link_hammer");
const QString SubdomainsDisabledKey = QStringLiteral("subdomains_disabled");
const QString ShortenHotkeyKey = QStringLiteral("shorten_hotkey");
const QString ServiceWorkedKey = QStringLiteral("service_worked");
const QString ServiceKindKey = QStringLiteral("service/kind");
const QString ServiceUrlKey = QStringLiteral("service/url");
// The addresses of the kinds not chosen now, each under its kind.
const QString ServiceUrlsGroup = QStringLiteral("service/urls/");
const QString ServiceDomainKey = QStringLiteral("service/domain");
// The services set up besides the one in use, for the patterns that name them.
const QString OtherServicesKey = QStringLiteral("service/others");
const QString WindowHeightKey = QStringLiteral("window/height");
const QString LeasingStartKey = QStringLiteral("r1");
const QString QueriesLeftKey = QStringLiteral("r2");
const QString PatternsArray = QStringLiteral("clips");
const QString UrlKey = QStringLiteral("url");
// Beside "url" in an entry of the pattern list, only where the pattern names a service.
const QString PatternServiceKey = QStringLiteral("service");
const QString CleanLinksKey = QStringLiteral("cleaning/enabled");
const QString CleanExtraKey = QStringLiteral("cleaning/extra_parameters");
const QString CleanUnshortenedKey = QStringLiteral("cleaning/unshortened");

// One store for the whole process, kept open: opening one for each read cost more than the read.
// Made afresh after an error, which QSettings would otherwise report for every later write.
QPointer<QSettings>& sharedStore()
{
    static QPointer<QSettings> store;
    return store;
}

// Every instance holds the same list: each text is compiled once for all of them, and a change of
// the list compiles only the texts that are new.
QHash<QString, Pattern>& compiledPatterns()
{
    static QHash<QString, Pattern> patterns;
    return patterns;
}

Pattern compiledPattern(const QString& text)
{
    QHash<QString, Pattern>& patterns = compiledPatterns();
    auto it = patterns.constFind(text);
    if (it == patterns.constEnd()) {
        it = patterns.insert(text, Pattern(text));
    }
    return *it;
}

QSettings& openStore()
{
    QPointer<QSettings>& store = sharedStore();
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    if (store
        && (store->status() != QSettings::NoError || store->organizationName() != organization
            || store->applicationName() != application)) {
        delete store;
    }
    if (!store) {
        store = new QSettings(
            QSettings::IniFormat, QSettings::UserScope, organization, application, QCoreApplication::instance());
    }
    return *store;
}

// What the store refused to take, per INI file, until a later write succeeds.
struct Unsaved
{
    QVariantMap values;
    std::optional<QStringList> patterns;
    QHash<QString, QString> patternServices;
};

QHash<QString, Unsaved>& unsavedByFile()
{
    static QHash<QString, Unsaved> unsaved;
    return unsaved;
}

#ifdef Q_OS_UNIX
// Where the last in-place write went, on a descriptor kept open, and the file's state after it:
// while nobody else has written the file since, the next write finds its place without reading
// and parsing the whole file again.
struct InPlaceSpot
{
    int fd = -1;
    QString file;
    QByteArray prefix;
    qint64 offset = -1;
    int digits = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    ~InPlaceSpot() { forget(); }

    void forget()
    {
        if (fd != -1) {
            ::close(fd);
        }
        fd = -1;
        offset = -1;
    }
    // The file is as this process left it, and the value still stands there.
    bool holds(const QString& name, const QByteArray& keyPrefix, int length) const
    {
        struct stat now = {};
        if (fd == -1 || name != file || keyPrefix != prefix || length != digits
            || ::stat(QFile::encodeName(name).constData(), &now) != 0 || quint64(now.st_dev) != device
            || quint64(now.st_ino) != inode || qint64(now.st_size) != size
            || qint64(now.st_mtim.tv_sec) * 1000000000 + now.st_mtim.tv_nsec != modifiedNs) {
            return false;
        }
        // The line itself, read back: "\nkey=digits" ending the line or the file.
        const qint64 from = offset - prefix.size() - 1;
        QByteArray line(int(prefix.size() + 2 + digits), '\0');
        const ssize_t read = ::pread(fd, line.data(), size_t(line.size()), from);
        if (read < line.size() - 1 || !line.startsWith('\n' + prefix)) {
            return false;
        }
        const QByteArray old = line.mid(prefix.size() + 1, digits);
        return std::all_of(old.begin(), old.end(), [](char c) { return c >= '0' && c <= '9'; })
            && (read == line.size() - 1 || line.endsWith('\n') || line.endsWith('\r'));
    }
};

InPlaceSpot& inPlaceSpot()
{
    static InPlaceSpot spot;
    return spot;
}
#endif

// Rewrites the digits of `key`'s value in the [General] section of the INI file where they stand,
// when the new value has as many digits: a write of a few bytes inside the file, made durable,
// where the store writes a lock file and a whole new copy of the file, each made durable, at every
// shortened link. Nothing else in the file moves, so a crash leaves it whole. False, and nothing
// written, when the file is not laid out so (the caller then writes through the store).
bool writeDigitsInPlace(const QString& file, const QString& key, quint32 value)
{
#ifdef Q_OS_UNIX
    const QByteArray digits = QByteArray::number(value);
    const QByteArray prefix = key.toLatin1() + '=';
    InPlaceSpot& spot = inPlaceSpot();
    if (!spot.holds(file, prefix, digits.size())) {
        spot.forget();
        QFile ini(file);
        if (!ini.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            return false;
        }
        const QByteArray content = ini.readAll();
        bool general = false;
        qint64 found = -1;
        for (qint64 start = 0; start < content.size();) {
            qint64 end = content.indexOf('\n', start);
            end = end < 0 ? content.size() : end;
            QByteArray line = content.mid(start, end - start);
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            if (line.startsWith('[')) {
                general = line == "[General]";
            } else if (general && line.startsWith(prefix)) {
                const QByteArray old = line.mid(prefix.size());
                const bool plain = !old.isEmpty()
                    && std::all_of(old.begin(), old.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (found >= 0 || !plain || old.size() != digits.size()) {
                    return false;
                }
                found = start + prefix.size();
            }
            start = end + 1;
        }
        // The section's first line comes before the value: it never starts the file.
        if (found < 1) {
            return false;
        }
        spot.fd = ::fcntl(ini.handle(), F_DUPFD_CLOEXEC, 0);
        if (spot.fd == -1) {
            return false;
        }
        spot.file = file;
        spot.prefix = prefix;
        spot.offset = found;
        spot.digits = digits.size();
    }
    struct stat before = {};
    if (::fstat(spot.fd, &before) != 0
        || ::pwrite(spot.fd, digits.constData(), size_t(digits.size()), spot.offset) != digits.size()
        || ::fdatasync(spot.fd) != 0) {
        spot.forget();
        return false;
    }
    // The store sees a change by size and time to the millisecond; the kernel's clock for file
    // times may not have moved since the last write.
    struct stat after = {};
    const auto milliseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000; };
    if (::fstat(spot.fd, &after) != 0) {
        spot.forget();
        return true;
    }
    qint64 modifiedNs = qint64(after.st_mtim.tv_sec) * 1000000000 + after.st_mtim.tv_nsec;
    if (milliseconds(after.st_mtim) <= milliseconds(before.st_mtim)) {
        const qint64 next = milliseconds(before.st_mtim) + 1;
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(next / 1000), long(next % 1000) * 1000000}};
        modifiedNs = ::futimens(spot.fd, times) == 0 ? next * 1000000 : -1;
    }
    spot.device = quint64(after.st_dev);
    spot.inode = quint64(after.st_ino);
    spot.size = qint64(after.st_size);
    spot.modifiedNs = modifiedNs;
    return true;
#else
    Q_UNUSED(file)
    Q_UNUSED(key)
    Q_UNUSED(value)
    return false;
#endif
}

// Values rewritten where they stand in the file, which the store has not read back: reading the
// whole file again after every request cost more than the write. Dropped whenever the store reads
// the file, as it does at its next sync(); the write keeps the store's check of size and time
// seeing the change.
QHash<QString, QVariantMap>& writtenInPlaceByFile()
{
    static QHash<QString, QVariantMap> written;
    return written;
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
    // Takes in what another program wrote to the file since the store was opened.
    QSettings& store = openStore();
    store.sync();
    writtenInPlaceByFile().remove(store.fileName());
    loadPatterns();
    // Connected first, so every other receiver of changed() sees the reloaded list.
    connect(this, &Settings::changed, this, &Settings::loadPatterns);
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue) const
{
    const QSettings& store = openStore();
    if (const Unsaved* unsaved = unsavedFor(store.fileName())) {
        const auto found = unsaved->values.constFind(key);
        if (found != unsaved->values.constEnd()) {
            return found.value();
        }
    }
    const auto written = writtenInPlaceByFile().constFind(store.fileName());
    if (written != writtenInPlaceByFile().constEnd()) {
        const auto found = written->constFind(key);
        if (found != written->constEnd()) {
            return found.value();
        }
    }
    return store.value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    holdValue(key, value);
    commit();
    emit changed();
}

void Settings::holdValue(const QString& key, const QVariant& value)
{
    unsavedByFile()[openStore().fileName()].values.insert(key, value);
}

void Settings::commit()
{
    QSettings& store = openStore();
    const QString file = store.fileName();
    const Unsaved unsaved = unsavedByFile().value(file);
    // After every request only the counter changed: its digits are rewritten where they stand.
    if (!unsaved.patterns && unsaved.values.size() == 1 && unsaved.values.contains(QueriesLeftKey)
        && writeDigitsInPlace(file, QueriesLeftKey, unsaved.values.value(QueriesLeftKey).toUInt())) {
        unsavedByFile().remove(file);
        // The store's copy still holds the old count until it reads the file again.
        writtenInPlaceByFile()[file].insert(QueriesLeftKey, unsaved.values.value(QueriesLeftKey));
        return;
    }
    for (auto it = unsaved.values.constBegin(); it != unsaved.values.constEnd(); ++it) {
        store.setValue(it.key(), it.value());
    }
    if (unsaved.patterns) {
        store.beginWriteArray(PatternsArray, unsaved.patterns->size());
        for (int i = 0; i < unsaved.patterns->size(); ++i) {
            store.setArrayIndex(i);
            store.setValue(UrlKey, unsaved.patterns->at(i));
            const QString service = unsaved.patternServices.value(unsaved.patterns->at(i));
            if (service.isEmpty()) {
                store.remove(PatternServiceKey);
            } else {
                store.setValue(PatternServiceKey, service);
            }
        }
        store.endArray();
    }
    store.sync();
    if (store.status() == QSettings::NoError) {
        unsavedByFile().remove(file);
        writtenInPlaceByFile().remove(file);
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

QString Settings::notificationStyle() const
{
    return value(NotificationStyleKey, QString()).toString() == cardNotificationStyle() ? cardNotificationStyle()
                                                                                        : desktopNotificationStyle();
}

void Settings::setNotificationStyle(const QString& style)
{
    if (style != desktopNotificationStyle() && style != cardNotificationStyle()) {
        return;
    }
    setValue(NotificationStyleKey, style);
}

bool Settings::checkUpdateOnStartup() const
{
    return value(CheckUpdateKey, true).toBool();
}

void Settings::setCheckUpdateOnStartup(bool enabled)
{
    setValue(CheckUpdateKey, enabled);
}

bool Settings::shorteningEnabled() const
{
    return value(ShorteningSwitchKey, true).toBool();
}

void Settings::setShorteningEnabled(bool enabled)
{
    setValue(ShorteningSwitchKey, enabled);
}

bool Settings::subdomainsDisabled() const
{
    return value(SubdomainsDisabledKey, false).toBool();
}

void Settings::setSubdomainsDisabled(bool disabled)
{
    setValue(SubdomainsDisabledKey, disabled);
}

int Settings::windowHeight() const
{
    bool ok = false;
    const int height = value(WindowHeightKey, 0).toInt(&ok);
    return ok && height > 0 ? height : 0;
}

void Settings::setWindowHeight(int height)
{
    if (height != windowHeight()) {
        setValue(WindowHeightKey, std::max(0, height));
    }
}

bool Settings::cleanLinksEnabled() const
{
    return value(CleanLinksKey, true).toBool();
}

void Settings::setCleanLinksEnabled(bool enabled)
{
    setValue(CleanLinksKey, enabled);
}

QString Settings::cleanExtraParameters() const
{
    return value(CleanExtraKey, QString()).toString();
}

void Settings::setCleanExtraParameters(const QString& names)
{
    if (names != cleanExtraParameters()) {
        setValue(CleanExtraKey, names);
    }
}

bool Settings::cleanUnshortenedEnabled() const
{
    return value(CleanUnshortenedKey, false).toBool();
}

void Settings::setCleanUnshortenedEnabled(bool enabled)
{
    setValue(CleanUnshortenedKey, enabled);
}

QString Settings::patternService(const QString& pattern) const
{
    return m_patternServices.value(pattern);
}

void Settings::setPatternService(const QString& pattern, const QString& service)
{
    if (indexOfPattern(pattern) == m_patterns.size() || patternService(pattern) == service) {
        return;
    }
    if (service.isEmpty()) {
        m_patternServices.remove(pattern);
    } else {
        m_patternServices.insert(pattern, service);
    }
    savePatterns();
    emit changed();
}

void Settings::forgetPatternService(const QString& service)
{
    bool changedAny = false;
    for (auto it = m_patternServices.begin(); it != m_patternServices.end();) {
        if (it.value() == service) {
            it = m_patternServices.erase(it);
            changedAny = true;
        } else {
            ++it;
        }
    }
    if (changedAny) {
        savePatterns();
        emit changed();
    }
}

bool Settings::shortenHotkeyEnabled() const
{
    return value(ShortenHotkeyKey, false).toBool();
}

void Settings::setShortenHotkeyEnabled(bool enabled)
{
    setValue(ShortenHotkeyKey, enabled);
}

bool Settings::serviceWorked() const
{
    return value(ServiceWorkedKey, false).toBool();
}

void Settings::setServiceWorked()
{
    // Written once: every later link would otherwise rewrite the file for nothing.
    if (!serviceWorked()) {
        setValue(ServiceWorkedKey, true);
    }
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

QString Settings::serviceUrlOf(const QString& kind) const
{
    return value(ServiceUrlsGroup + kind, QString()).toString();
}

void Settings::setServiceUrlOf(const QString& kind, const QString& url)
{
    setValue(ServiceUrlsGroup + kind, url);
}

QString Settings::serviceDomain() const
{
    return value(ServiceDomainKey, QString()).toString();
}

void Settings::setServiceDomain(const QString& domain)
{
    setValue(ServiceDomainKey, domain);
}

QVector<ServiceChoice> Settings::otherServices() const
{
    // Kept as one list of maps, so that it is written and read back whole.
    QVector<ServiceChoice> services;
    for (const QVariant& item : value(OtherServicesKey, QVariantList()).toList()) {
        const QVariantMap map = item.toMap();
        const ServiceChoice choice{map.value(QStringLiteral("kind")).toString(),
                                   map.value(QStringLiteral("url")).toString(),
                                   map.value(QStringLiteral("domain")).toString(),
                                   QString()};
        if (!choice.kind.isEmpty()) {
            services.append(choice);
        }
    }
    return services;
}

void Settings::setOtherServices(const QVector<ServiceChoice>& services)
{
    QVariantList list;
    for (const ServiceChoice& choice : services) {
        list.append(QVariantMap{{QStringLiteral("kind"), choice.kind},
                                {QStringLiteral("url"), choice.url},
                                {QStringLiteral("domain"), choice.domain}});
    }
    setValue(OtherServicesKey, list);
}

quint32 Settings::leasingStartUtc(bool* ok) const
{
    return value(LeasingStartKey, 0).toUInt(ok);
}

void Settings::setLeasingStartUtc(quint32 seconds)
{
    qDebug() << "Leasing moved to" << seconds;
    holdValue(LeasingStartKey, seconds);
    commit();
}

quint32 Settings::queriesLeft(bool* ok) const
{
    return value(QueriesLeftKey, 0).toUInt(ok);
}

void Settings::setQueriesLeft(quint32 count)
{
    holdQueriesLeft(count);
    commit();
}

void Settings::holdQueriesLeft(quint32 count)
{
    qDebug() << "Queries left:" << count;
    holdValue(QueriesLeftKey, count);
}

void Settings::save()
{
    commit();
}

void Settings::loadPatterns()
{
    QSettings& store = openStore();
    if (const Unsaved* unsaved = unsavedFor(store.fileName()); unsaved && unsaved->patterns) {
        usePatterns(*unsaved->patterns);
        m_patternServices = unsaved->patternServices;
        return;
    }
    // The entries present are read, in order. A valid size hides the stale entries a shorter list
    // leaves behind; a damaged one (huge, negative, not a number) is no reason to lose the rest.
    store.beginGroup(PatternsArray);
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
    QStringList texts;
    texts.reserve(indexes.size());
    QHash<QString, QString> services;
    for (int index : indexes) {
        const QString entry = QString::number(index) + QLatin1Char('/');
        QString text = store.value(entry + UrlKey).toString();
        // Its position only: the text may be megabytes long.
        if (text.size() > Pattern::MaxLength) {
            qWarning() << "Pattern skipped, longer than" << Pattern::MaxLength << "characters, at position:" << index;
            continue;
        }
        const QString service = store.value(entry + PatternServiceKey).toString();
        if (!service.isEmpty()) {
            services.insert(text, service);
        }
        texts.append(std::move(text));
    }
    store.endGroup();
    usePatterns(texts);
    m_patternServices = services;
}

void Settings::usePatterns(const QStringList& texts)
{
    // Compiling a pattern is the dearest step of all: done only for a list that changed.
    if (texts == patternStrings()) {
        return;
    }
    Patterns patterns;
    patterns.reserve(texts.size());
    for (const QString& text : texts) {
        patterns.append(compiledPattern(text));
    }
    m_patterns = patterns;
    // Texts no list holds any more are let go, unless another instance still holds them.
    QHash<QString, Pattern>& compiled = compiledPatterns();
    if (compiled.size() > 2 * m_patterns.size()) {
        QHash<QString, Pattern> kept;
        for (const Pattern& pattern : qAsConst(m_patterns)) {
            kept.insert(pattern.pattern(), pattern);
        }
        compiled = kept;
    }
}

void Settings::savePatterns()
{
    Unsaved& unsaved = unsavedByFile()[openStore().fileName()];
    unsaved.patterns = patternStrings();
    unsaved.patternServices.clear();
    for (const Pattern& pattern : qAsConst(m_patterns)) {
        const QString service = m_patternServices.value(pattern.pattern());
        if (!service.isEmpty()) {
            unsaved.patternServices.insert(pattern.pattern(), service);
        }
    }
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
    if (pattern.size() > Pattern::MaxLength) {
        qWarning() << "Pattern not added: longer than" << Pattern::MaxLength << "characters.";
        return;
    }
    qDebug() << "Adding pattern" << pattern;
    if (indexOfPattern(pattern) < m_patterns.size()) {
        qWarning() << "Pattern not added: already present.";
        return;
    }
    m_patterns.append(compiledPattern(pattern));
    savePatterns();
    emit changed();
    qInfo() << "Pattern added.";
}

void Settings::insertPattern(int index, QString pattern)
{
    if (pattern.size() > Pattern::MaxLength || indexOfPattern(pattern) < m_patterns.size()) {
        qWarning() << "Pattern not inserted: too long or already present.";
        return;
    }
    m_patterns.insert(qBound(0, index, m_patterns.size()), compiledPattern(pattern));
    const QString service = m_removedPatternServices.take(pattern);
    if (!service.isEmpty()) {
        m_patternServices.insert(pattern, service);
    }
    savePatterns();
    emit changed();
    qInfo() << "Pattern added.";
}

void Settings::replacePattern(QString prev, QString pattern)
{
    if (pattern.size() > Pattern::MaxLength) {
        qWarning() << "Pattern not replaced: longer than" << Pattern::MaxLength << "characters.";
        return;
    }
    qDebug() << "Replacing pattern" << prev << "with" << pattern;
    const int index = indexOfPattern(prev);
    if (index == m_patterns.size()) {
        qWarning() << "Pattern not replaced: original not found.";
        return;
    }
    m_patterns[index] = compiledPattern(pattern);
    // The edited pattern keeps the service it named.
    const QString service = m_patternServices.take(prev);
    if (!service.isEmpty()) {
        m_patternServices.insert(pattern, service);
    }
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
    const QString service = m_patternServices.take(pattern);
    if (!service.isEmpty()) {
        m_removedPatternServices.insert(pattern, service);
    }
    savePatterns();
    emit changed();
    qInfo() << "Pattern removed.";
}
