#pragma once

#include <QString>

// Makes sure that only one instance runs for each user: the running instance holds an exclusive
// lock on a file of that user's own. The system drops the lock with the process, so a crashed
// instance never blocks the next start.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString& key);
    ~InstanceGuard();

    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // False only when another holder has the lock; a lock file that cannot be opened does not stop
    // the start (there is nothing to guard against then).
    bool tryLock();
    void unlock();

    // In XDG_RUNTIME_DIR, which belongs to the user; without one, a name of the user's own in the
    // temporary folder.
    static QString lockFilePath(const QString& key);

private:
    const QString m_path;
    int m_fd = -1;
};
