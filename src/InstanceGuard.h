#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Makes sure that only one instance runs for each user: the running instance holds a small
// named shared-memory segment, and a named semaphore serialises the probes of starting ones.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString& key);
    ~InstanceGuard();

    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    bool tryLock();
    void unlock();
    bool isOtherInstanceRunning();

    static QString deriveKey(const QString& key, const QString& suffix);

private:
    const QString m_key;
    const QString m_lockKey;
    const QString m_memoryKey;
    QSharedMemory m_segment;
    QSystemSemaphore m_lock;
};
