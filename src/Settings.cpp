#include "Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>

namespace {

const QString StartOnLoginKey = QStringLiteral("start_on_login");
const QString NotificationsKey = QStringLiteral("notifications");
const QString CheckUpdateKey = QStringLiteral("check_update_on_startup");
const QString LinkHammerKey = QStringLiteral("link_hammer");
const QString SubdomainsDisabledKey = QStringLiteral("subdomains_disabled");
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
    return openStore().value(key, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    {
        QSettings store = openStore();
        store.setValue(key, value);
    }
    emit changed();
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
    // A damaged file may claim far more entries than it holds; never read past what is there.
    store.beginGroup(ClipsArray);
    const int stored = store.childGroups().size();
    store.endGroup();
    const int count = qMin(store.beginReadArray(ClipsArray), stored);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        patterns.append(Pattern(store.value(UrlKey).toString()));
    }
    store.endArray();
    m_patterns = patterns;
}

void Settings::savePatterns()
{
    QSettings store = openStore();
    store.beginWriteArray(ClipsArray, m_patterns.size());
    for (int i = 0; i < m_patterns.size(); ++i) {
        store.setArrayIndex(i);
        store.setValue(UrlKey, m_patterns.at(i).pattern());
    }
    store.endArray();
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
