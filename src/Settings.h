// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Pattern.h"
#include "ServiceChoice.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class QSettings;

// The user's persisted choices. All instances of a process read and write one INI store kept open,
// so they always see the same values; each holds its own compiled pattern list. Values the store
// refused to take are kept in memory for the rest of the run, shared by all instances.
class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList patternStrings READ patternStrings NOTIFY changed)
    Q_PROPERTY(int patternMaxLength READ patternMaxLength CONSTANT)
    Q_PROPERTY(bool startOnLoginEnabled READ startOnLoginEnabled WRITE setStartOnLoginEnabled NOTIFY changed)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY changed)
    // Where notifications show while they are on: "desktop" (the desktop's notification centre, where
    // one answers) or "cards" (Corvala's own).
    Q_PROPERTY(QString notificationStyle READ notificationStyle WRITE setNotificationStyle NOTIFY changed)
    Q_PROPERTY(bool checkUpdateOnStartup READ checkUpdateOnStartup WRITE setCheckUpdateOnStartup NOTIFY changed)
    Q_PROPERTY(bool shorteningEnabled READ shorteningEnabled WRITE setShorteningEnabled NOTIFY changed)
    Q_PROPERTY(bool subdomainsDisabled READ subdomainsDisabled WRITE setSubdomainsDisabled NOTIFY changed)
    Q_PROPERTY(bool shortenHotkeyEnabled READ shortenHotkeyEnabled WRITE setShortenHotkeyEnabled NOTIFY changed)
    // The user's choice of shortening service; its key is kept in the keyring, never here.
    Q_PROPERTY(QString serviceKind READ serviceKind WRITE setServiceKind NOTIFY changed)
    Q_PROPERTY(QString serviceUrl READ serviceUrl WRITE setServiceUrl NOTIFY changed)
    Q_PROPERTY(QString serviceDomain READ serviceDomain WRITE setServiceDomain NOTIFY changed)
    // Links lose their tracking before they are matched; the user's own parameter names, too.
    Q_PROPERTY(bool cleanLinksEnabled READ cleanLinksEnabled WRITE setCleanLinksEnabled NOTIFY changed)
    Q_PROPERTY(QString cleanExtraParameters READ cleanExtraParameters WRITE setCleanExtraParameters NOTIFY changed)
    // A copied link that no pattern takes is replaced by its cleaned form, with no request.
    Q_PROPERTY(
        bool cleanUnshortenedEnabled READ cleanUnshortenedEnabled WRITE setCleanUnshortenedEnabled NOTIFY changed)
    // The main window's height as the user left it, in pixels at scale 1; 0 until it was resized.
    Q_PROPERTY(int windowHeight READ windowHeight WRITE setWindowHeight NOTIFY changed)

public:
    explicit Settings(QObject* parent = nullptr);

    QStringList patternStrings() const;
    const Patterns& patterns() const { return m_patterns; }
    static int patternMaxLength() { return Pattern::MaxLength; }

    bool startOnLoginEnabled() const;
    void setStartOnLoginEnabled(bool enabled);
    bool notificationsEnabled() const;
    void setNotificationsEnabled(bool enabled);
    static QString desktopNotificationStyle() { return QStringLiteral("desktop"); }
    static QString cardNotificationStyle() { return QStringLiteral("cards"); }
    // "desktop" unless "cards" was chosen.
    QString notificationStyle() const;
    void setNotificationStyle(const QString& style);
    bool checkUpdateOnStartup() const;
    void setCheckUpdateOnStartup(bool enabled);
    bool shorteningEnabled() const;
    void setShorteningEnabled(bool enabled);
    bool subdomainsDisabled() const;
    void setSubdomainsDisabled(bool disabled);
    // Ctrl+Alt+V shortens the link on the clipboard.
    bool shortenHotkeyEnabled() const;
    void setShortenHotkeyEnabled(bool enabled);
    // True once a shortening or a test of the service has succeeded: the first-start card is over.
    bool serviceWorked() const;
    void setServiceWorked();

    QString serviceKind() const;
    void setServiceKind(const QString& kind);
    QString serviceUrl() const;
    void setServiceUrl(const QString& url);
    // The address last given for `kind` while another kind was chosen since; empty when none.
    QString serviceUrlOf(const QString& kind) const;
    void setServiceUrlOf(const QString& kind, const QString& url);
    QString serviceDomain() const;
    void setServiceDomain(const QString& domain);
    // The services set up besides the one in use (kind, server, domain; never a key), in order.
    QVector<ServiceChoice> otherServices() const;
    void setOtherServices(const QVector<ServiceChoice>& services);
    bool cleanLinksEnabled() const;
    void setCleanLinksEnabled(bool enabled);
    QString cleanExtraParameters() const;
    void setCleanExtraParameters(const QString& names);
    bool cleanUnshortenedEnabled() const;
    void setCleanUnshortenedEnabled(bool enabled);
    // The service a pattern names (an identifier of the Service screen's list); empty: the default.
    Q_INVOKABLE QString patternService(const QString& pattern) const;
    Q_INVOKABLE void setPatternService(const QString& pattern, const QString& service);
    // Patterns that named `service` use the default from now on.
    void forgetPatternService(const QString& service);
    // 0 for none, or for a stored value that is no positive number.
    int windowHeight() const;
    void setWindowHeight(int height);

    // `ok`, if given, tells whether the stored value is a number in range.
    quint32 leasingStartUtc(bool* ok = nullptr) const;
    void setLeasingStartUtc(quint32 seconds);
    quint32 queriesLeft(bool* ok = nullptr) const;
    // The counters are no choice of the user's: their writes send no changed().
    void setQueriesLeft(quint32 count);
    // Counted at once for every instance, written by the next save() or write of any value: a
    // request about to leave does not wait for the file.
    void holdQueriesLeft(quint32 count);
    void save();

    void loadPatterns();
    void savePatterns();

signals:
    void changed();
    // A write did not reach the INI file; sent once for each distinct reason in a run.
    void saveFailed(const QString& reason);

public slots:
    void addPattern(QString pattern);
    // Adds the pattern at `index` (at the end when past it), as undoing a deletion does.
    void insertPattern(int index, QString pattern);
    void replacePattern(QString prev, QString pattern);
    void removePattern(QString pattern);

private:
    QVariant value(const QString& key, const QVariant& defaultValue) const;
    void setValue(const QString& key, const QVariant& value);
    void holdValue(const QString& key, const QVariant& value);
    // Writes every value not yet saved; on failure they stay in memory and the failure is reported.
    void commit();
    int indexOfPattern(const QString& text) const;
    void usePatterns(const QStringList& texts);

    Patterns m_patterns;
    // Pattern text to the service it names, for the patterns that name one.
    QHash<QString, QString> m_patternServices;
    // The services of patterns removed in this run, given back when undoing brings one back.
    QHash<QString, QString> m_removedPatternServices;
};
