// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>
#include <QTimer>
#include <qt5keychain/keychain.h>

// Stores, fetches and removes keys through asynchronous keyring jobs, and falls back to a table in
// memory. read() and write() each start a job whose finished handler delivers the result; a
// successful write may go on to setLabel(), which talks to the Secret Service over D-Bus. The
// first real failure calls setUnavailable(), and from then on new calls use the table, since
// nothing here switches back to the keyring. m_pendingJobs rises as each job or D-Bus call starts
// and falls in its handler.
KeyStore::KeyStore(QString keyringService, QObject* parent)
    : QObject(parent)
    , m_keyringService(std::move(keyringService))
{ }

void KeyStore::read(const QString& entry, std::function<void(const QString& key)> done)
{
    if (!m_keyringAvailable) {
        // The zero timer keeps the promise that the callback runs later, as it does with a
        // keyring. The table is read when the timer fires, so a write made in between is seen, and
        // a destroyed store cancels the call.
        QTimer::singleShot(0, this, [this, entry, done = std::move(done)] { done(m_memory.value(entry)); });
        return;
    }
    // No parent: a job deleted while it runs is called back by the keyring library all the same.
    // It deletes itself once finished; the store only listens while it exists.
    auto* job = new QKeychain::ReadPasswordJob(m_keyringService);
    job->setAutoDelete(true);
    job->setKey(entry);
    ++m_pendingJobs;
    connect(job, &QKeychain::Job::finished, this, [this, job, entry, done = std::move(done)] {
        --m_pendingJobs;
        if (job->error() == QKeychain::NoError) {
            done(job->textData());
        } else if (job->error() == QKeychain::EntryNotFound) {
            // A missing entry is a proper answer of a working keyring, so the store does not fall
            // back to memory.
            done(QString());
        } else {
            // Comes before the callback, so that keyringAvailable() is already false when the
            // caller looks.
            setUnavailable("read", job->error(), job->errorString());
            done(m_memory.value(entry));
        }
    });
    job->start();
}

void KeyStore::write(const QString& entry, const QString& key, const QString& label)
{
    if (!m_keyringAvailable) {
        if (key.isEmpty()) {
            m_memory.remove(entry);
        } else {
            m_memory.insert(entry, key);
        }
        return;
    }
    QKeychain::Job* job = nullptr;
    // Both kinds of job share the handler below, which tells a removal from a write by the empty
    // key.
    if (key.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_keyringService);
    } else {
        auto* writeJob = new QKeychain::WritePasswordJob(m_keyringService);
        writeJob->setTextData(key);
        job = writeJob;
    }
    job->setAutoDelete(true);
    job->setKey(entry);
    ++m_pendingJobs;
    connect(job, &QKeychain::Job::finished, this, [this, job, entry, key, label] {
        --m_pendingJobs;
        // The label waits for the stored key, because setLabel() has to find the finished item by
        // its attributes.
        if (job->error() == QKeychain::NoError && !key.isEmpty() && !label.isEmpty()) {
            setLabel(entry, label);
        }
        // Deleting what was never stored is no failure of the keyring.
        if (job->error() == QKeychain::NoError || (key.isEmpty() && job->error() == QKeychain::EntryNotFound)) {
            return;
        }
        setUnavailable("write", job->error(), job->errorString());
        // The captured key is what saves a failed write: it moves to the table, where the next
        // read() finds it. A failed removal has nothing to keep.
        if (!key.isEmpty()) {
            m_memory.insert(entry, key);
        }
    });
    job->start();
}

void KeyStore::setLabel(const QString& entry, const QString& label)
{
    // The keyring library stores each entry with the attributes "server" (the keyring folder) and
    // "user" (the entry); the Secret Service finds the item by them, and its Label is writable.
    static const QString service = QStringLiteral("org.freedesktop.secrets");
    using Attributes = QMap<QString, QString>;
    // QtDBus can send the attribute map only once its type is registered; the static variable does
    // this a single time.
    static const int registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered)
    QDBusMessage search = QDBusMessage::createMethodCall(service,
                                                         QStringLiteral("/org/freedesktop/secrets"),
                                                         QStringLiteral("org.freedesktop.Secret.Service"),
                                                         QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("server"), m_keyringService}, {QStringLiteral("user"), entry}});
    auto* searching = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(search), this);
    ++m_pendingJobs;
    connect(searching, &QDBusPendingCallWatcher::finished, this, [this, label](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        --m_pendingJobs;
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply = *call;
        // The key itself is already stored, so a failed search costs only the label and does not
        // make the keyring unavailable.
        if (reply.isError()) {
            qDebug() << "The keyring's items were not labelled:" << reply.error().name();
            return;
        }
        // SearchItems answers with two lists, the unlocked items and the locked ones; only the
        // unlocked ones are labelled.
        for (const QDBusObjectPath& item : reply.argumentAt<0>()) {
            QDBusMessage set = QDBusMessage::createMethodCall(
                service, item.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
            // Properties.Set expects the interface, the property and a variant. Without the
            // QDBusVariant wrapper the label would go out as a plain string and not match that
            // signature.
            set << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
                << QVariant::fromValue(QDBusVariant(label));
            auto* setting = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(set), this);
            ++m_pendingJobs;
            connect(setting, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                --m_pendingJobs;
            });
        }
    });
}

void KeyStore::setUnavailable(const char* job, int error, const QString& errorText)
{
    // The keyring's own text names the entry at most, never the key.
    qWarning() << "The keyring did not answer; keys are kept in memory until Corvala quits. Job:" << job
               << "error:" << error << errorText;
    // Several jobs may be under way when the keyring fails, and each of them ends up here. Each is
    // logged, but the change is announced once.
    if (m_keyringAvailable) {
        m_keyringAvailable = false;
        emit keyringAvailableChanged();
    }
}
