#include "InstanceGuard.h"

#include <QCryptographicHash>

namespace {
constexpr int SegmentSize = 8;
}

InstanceGuard::InstanceGuard(const QString& key)
    : m_key(key)
    , m_lockKey(deriveKey(key, QStringLiteral("_memLockKey")))
    , m_memoryKey(deriveKey(key, QStringLiteral("_sharedmemKey")))
    , m_segment(m_memoryKey)
    , m_lock(m_lockKey, 1, QSystemSemaphore::Open)
{
    // A segment left behind by a crashed instance has no attachment; attaching and
    // detaching it here removes it where the system keeps such segments (System V).
    m_lock.acquire();
    {
        QSharedMemory stale(m_memoryKey);
        stale.attach(QSharedMemory::ReadWrite);
        m_lock.release();
    }
}

InstanceGuard::~InstanceGuard()
{
    unlock();
}

QString InstanceGuard::deriveKey(const QString& key, const QString& suffix)
{
    const QByteArray data = key.toLatin1() + suffix.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

bool InstanceGuard::isOtherInstanceRunning()
{
    if (m_segment.isAttached()) {
        return false;
    }
    m_lock.acquire();
    const bool attached = m_segment.attach(QSharedMemory::ReadWrite);
    if (attached) {
        m_segment.detach();
    }
    m_lock.release();
    return attached;
}

bool InstanceGuard::tryLock()
{
    if (isOtherInstanceRunning()) {
        return false;
    }
    m_lock.acquire();
    const bool created = m_segment.create(SegmentSize, QSharedMemory::ReadWrite);
    m_lock.release();
    if (!created) {
        unlock();
        return false;
    }
    return true;
}

void InstanceGuard::unlock()
{
    m_lock.acquire();
    if (m_segment.isAttached()) {
        m_segment.detach();
    }
    m_lock.release();
}
