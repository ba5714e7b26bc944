// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsClient.h"
#include "ServiceChoice.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVector>

#include <functional>

class KeyStore;
class Settings;

// The user's choice of shortening service as the Service screen shows and edits it: the kind,
// server and domain in the settings, the key in the keyring, and what the deployment pins above
// them. Every change takes effect at once through choiceChanged().
class ServiceSetup : public QObject
{
    Q_OBJECT
    // One map per service the window offers: kind, name, selfHosted, needsKey, hasDomain, and
    // hosts, the public servers to choose from ({name, url}; empty for most).
    Q_PROPERTY(QVariantList services READ services CONSTANT)
    // The effective values; a write changes the user's choice and is ignored where pinned.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY changed)
    // The user's key for the current service and server; a pinned key is never exposed.
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY changed)
    Q_PROPERTY(bool kindPinned READ kindPinned NOTIFY changed)
    Q_PROPERTY(bool urlPinned READ urlPinned NOTIFY changed)
    Q_PROPERTY(bool domainPinned READ domainPinned NOTIFY changed)
    Q_PROPERTY(bool keyPinned READ keyPinned NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool keyringAvailable READ keyringAvailable NOTIFY changed)
    // False while the key of the current service is being read from the keyring.
    Q_PROPERTY(bool ready READ isReady NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY testChanged)
    Q_PROPERTY(bool testSucceeded READ testSucceeded NOTIFY testChanged)
    Q_PROPERTY(QString testResult READ testResult NOTIFY testChanged)
    // Every service set up, the one in use first: maps of id, summary and isDefault. Patterns name
    // one of them by its id.
    Q_PROPERTY(QVariantList configured READ configured NOTIFY changed)

public:
    // Reads the user's choice from `settings` and starts reading the key from `keyStore`.
    ServiceSetup(Settings* settings,
                 KeyStore* keyStore,
                 const ServiceChoice& pinned,
                 const ServiceChoice& defaults,
                 HttpsOptions httpsOptions,
                 QObject* parent = nullptr);

    // The choice the monitor shortens with: pinned values, then the user's, then the defaults.
    ServiceChoice choice() const;
    // True when the current service lacks the key or the server address it needs.
    bool incomplete() const;
    // The keyring entry of a service's key: one per service and server, the server's address
    // normalised so that spellings of one address share the entry.
    static QString keyEntry(const QString& kind, const QString& url);
    // The entry as it was named before addresses were normalised: read, never written.
    static QString legacyKeyEntry(const QString& kind, const QString& url);
    // Scheme and host in lower case, the scheme's default port and trailing slashes dropped; a
    // text that is no address stays as it is.
    static QString normalisedAddress(const QString& url);
    // What the keyring shows the user for the key of `choice`: "Corvala: Shlink key for s.example.org".
    static QString keyLabel(const ServiceChoice& choice);

    static QVariantList services();
    QString kind() const;
    void setKind(const QString& kind);
    QString url() const;
    void setUrl(const QString& url);
    QString domain() const;
    void setDomain(const QString& domain);
    QString key() const;
    void setKey(const QString& key);
    bool kindPinned() const { return !m_pinned.kind.isEmpty(); }
    bool urlPinned() const { return !m_pinned.url.isEmpty(); }
    bool domainPinned() const { return !m_pinned.domain.isEmpty(); }
    bool keyPinned() const { return !m_pinned.key.isEmpty(); }
    QString summary() const;
    bool keyringAvailable() const;
    bool isReady() const { return m_ready && m_otherKeysPending == 0; }
    bool testing() const { return m_testing; }
    bool testSucceeded() const { return m_testSucceeded; }
    QString testResult() const { return m_testResult; }

    // The identifier a pattern names a service by: its kind and normalised server.
    static QString serviceId(const ServiceChoice& choice);
    QVariantList configured() const;
    // Every service set up, by id, with its key: the choice in use and the others.
    QHash<QString, ServiceChoice> choicesById() const;
    // Keeps the service in use among the others and starts setting up a new one in its place, of a
    // kind not set up yet. Not while the deployment pins the service.
    Q_INVOKABLE void addService();
    // The other service `id` is used from now on where no pattern names one; the one in use so far
    // joins the others.
    Q_INVOKABLE void makeDefault(const QString& id);
    // Forgets the other service `id`; patterns that named it use the default from now on.
    Q_INVOKABLE void removeService(const QString& id);

    // Empty when `url` is an acceptable server address, else why not.
    Q_INVOKABLE QString checkServerUrl(const QString& url) const;
    Q_INVOKABLE QString serviceName(const QString& kind) const;
    // Shortens "https://example.com/" with the values given (the screen's, under the pinned
    // ones); the clipboard and the quota are not touched. The outcome arrives in testResult.
    Q_INVOKABLE void test(const QString& kind, const QString& url, const QString& domain, const QString& key);
    // A field of the screen changed: a result, or a test under way, was for the values before.
    Q_INVOKABLE void fieldChanged();

signals:
    void changed();
    // The effective choice or its readiness changed.
    void choiceChanged();
    void testChanged();

protected:
    // Replaces what the deployment pins and reads the key anew.
    void setPinned(const ServiceChoice& pinned);
    // Sends the test request; a test double answers it itself.
    virtual void send(const HttpsRequest& request, std::function<void(const HttpsClient::Result&)> done);

private:
    ServiceChoice resolved(const ServiceChoice& user) const;
    bool userApplies() const;
    // A field the user sets belongs to the kind in effect (pinned or default), which becomes theirs.
    void adoptKind();
    void readKey();
    void finishTest(bool succeeded, const QString& text);
    void clearTest();
    static QString summaryOf(const ServiceChoice& choice);
    // Reads the keys of the other services from the keyring.
    void readOtherKeys();

    Settings* m_settings;
    KeyStore* m_keyStore;
    ServiceChoice m_pinned;
    ServiceChoice m_defaults;
    HttpsOptions m_httpsOptions;
    ServiceChoice m_user;
    bool m_ready = false;
    // Counts key reads and writes, so an answer that arrives after a newer change is dropped.
    quint64 m_keyGeneration = 0;
    HttpsClient* m_client = nullptr;
    quint64 m_testGeneration = 0;
    bool m_testing = false;
    bool m_testSucceeded = false;
    QString m_testResult;
    QVector<ServiceChoice> m_others;
    // The keys of the other services, by id.
    QHash<QString, QString> m_otherKeys;
    int m_otherKeysPending = 0;
    quint64 m_otherKeysGeneration = 0;
};
