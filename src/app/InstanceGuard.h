// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes sure that only one instance runs for each user: the running instance holds an exclusive
// lock on a file of that user's own. The system drops the lock with the process, so a crashed
// instance never blocks the next start. A lock that cannot be used stops the start: running
// unguarded would let several instances shorten every copy.
class InstanceGuard
{
public:
    enum class Result {
        Acquired,
        HeldElsewhere,
        Unusable,
    };
    enum class Problem {
        None,
        // The folder of the lock is not a folder of the user's own that only they may enter.
        FolderNotPrivate,
        // Something else than a plain file of the user's stands at the lock's name.
        NotAPlainFile,
        CannotOpen,
        CannotLock,
    };

    explicit InstanceGuard(const QString& key);
    ~InstanceGuard();

    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    Result tryLock();
    void unlock();

    // Why the last tryLock() gave Unusable.
    Problem problem() const { return m_problem; }
    // One sentence for the user and the log, naming the file but no other detail.
    QString problemText() const;

    // XDG_RUNTIME_DIR, which belongs to the user; without one, a folder of the user's own in the
    // temporary folder, made by tryLock(). The instance socket lives there too.
    static QString folder();
    static QString lockFilePath(const QString& key);

private:
    Result fail(Problem problem, int error = 0);

    const QString m_key;
    const QString m_path;
    int m_fd = -1;
    Problem m_problem = Problem::None;
    int m_errno = 0;
};
