#include "KeyStore.h"

#include <QDebug>
#include <QTimer>
#include <qt5keychain/keychain.h>

KeyStore::KeyStore(QString keyringService, QObject* parent)
    : QObject(parent)
    , m_keyringService(std::move(keyringService))
{ }

void KeyStore::read(const QString& entry, std::function<void(const QString& key)> done)
{
    if (!m_keyringAvailable) {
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
            done(QString());
        } else {
            setUnavailable("read", job->error(), job->errorString());
            done(m_memory.value(entry));
        }
    });
    job->start();
}

void KeyStore::write(const QString& entry, const QString& key)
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
    connect(job, &QKeychain::Job::finished, this, [this, job, entry, key] {
        --m_pendingJobs;
        // Deleting what was never stored is no failure of the keyring.
        if (job->error() == QKeychain::NoError || (key.isEmpty() && job->error() == QKeychain::EntryNotFound)) {
            return;
        }
        setUnavailable("write", job->error(), job->errorString());
        if (!key.isEmpty()) {
            m_memory.insert(entry, key);
        }
    });
    job->start();
}

void KeyStore::setUnavailable(const char* job, int error, const QString& errorText)
{
    // The keyring's own text names the entry at most, never the key.
    qWarning() << "The keyring did not answer; keys are kept in memory until Corvala quits. Job:" << job
               << "error:" << error << errorText;
    if (m_keyringAvailable) {
        m_keyringAvailable = false;
        emit keyringAvailableChanged();
    }
}
