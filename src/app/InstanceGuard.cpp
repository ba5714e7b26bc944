// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read directly: QStandardPaths would log a warning without it, and a second start must not log.
QString runtimeDir()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

} // namespace

InstanceGuard::InstanceGuard(const QString& key)
    : m_key(key)
    , m_path(lockFilePath(key))
{ }

InstanceGuard::~InstanceGuard()
{
    unlock();
}

QString InstanceGuard::folder()
{
    const QString runtime = runtimeDir();
    if (!runtime.isEmpty()) {
        return QDir::cleanPath(runtime);
    }
    // A name in the shared temporary folder is known to every user: tryLock() only takes it as a
    // folder that the user made, that is no link, and that nobody else may enter.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("corvala-%1").arg(::getuid()));
}

QString InstanceGuard::lockFilePath(const QString& key)
{
    return QDir(folder()).filePath(key + QStringLiteral(".lock"));
}

InstanceGuard::Result InstanceGuard::fail(Problem problem, int error)
{
    m_problem = problem;
    m_errno = error;
    return Result::Unusable;
}

InstanceGuard::Result InstanceGuard::tryLock()
{
    if (m_fd != -1) {
        return Result::Acquired;
    }
    m_problem = Problem::None;
    m_errno = 0;
    const QFileInfo lockInfo(m_path);
    const QByteArray folderName = QFile::encodeName(lockInfo.path());
    const bool ownFolder = runtimeDir().isEmpty();
    if (ownFolder && ::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST) {
        return fail(Problem::CannotOpen, errno);
    }
    // The folder is held open, so what is checked is what the lock is made in.
    const int dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (ownFolder ? O_NOFOLLOW : 0));
    if (dirFd == -1) {
        const int error = errno;
        return fail(ownFolder && (error == ELOOP || error == ENOTDIR) ? Problem::FolderNotPrivate : Problem::CannotOpen,
                    error);
    }
    struct stat folderStat = {};
    if (ownFolder
        && (::fstat(dirFd, &folderStat) != 0 || folderStat.st_uid != ::getuid() || (folderStat.st_mode & 077) != 0)) {
        ::close(dirFd);
        return fail(Problem::FolderNotPrivate);
    }
    // The file stays in place after use: removing it would let two starts lock two different files.
    // Not blocking: a pipe put at its name must not hold the start.
    const int fd = ::openat(dirFd,
                            QFile::encodeName(lockInfo.fileName()).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                            0600);
    const int openError = errno;
    ::close(dirFd);
    if (fd == -1) {
        const bool misplaced = openError == ELOOP || openError == EISDIR || openError == ENXIO;
        return fail(misplaced ? Problem::NotAPlainFile : Problem::CannotOpen, openError);
    }
    struct stat fileStat = {};
    if (::fstat(fd, &fileStat) != 0 || !S_ISREG(fileStat.st_mode) || fileStat.st_uid != ::getuid()) {
        ::close(fd);
        return fail(Problem::NotAPlainFile);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : fail(Problem::CannotLock, error);
    }
    m_fd = fd;
    return Result::Acquired;
}

void InstanceGuard::unlock()
{
    if (m_fd != -1) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QString InstanceGuard::problemText() const
{
    const QString reason = QString::fromLocal8Bit(std::strerror(m_errno));
    switch (m_problem) {
    case Problem::None:
        break;
    case Problem::FolderNotPrivate:
        return QStringLiteral("%1 did not start: the folder of its lock, %2, must be a folder of yours alone, "
                              "not a link.")
            .arg(m_key, QFileInfo(m_path).path());
    case Problem::NotAPlainFile:
        return QStringLiteral("%1 did not start: its lock %2 must be a plain file of yours, not a folder, a link "
                              "or another user's file.")
            .arg(m_key, m_path);
    case Problem::CannotOpen:
        return QStringLiteral("%1 did not start: its lock %2 cannot be opened (%3).").arg(m_key, m_path, reason);
    case Problem::CannotLock:
        return QStringLiteral("%1 did not start: its lock %2 cannot be locked (%3).").arg(m_key, m_path, reason);
    }
    return QString();
}
