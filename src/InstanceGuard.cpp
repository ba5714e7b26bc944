#include "InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceGuard::InstanceGuard(const QString& key)
    : m_path(lockFilePath(key))
{ }

InstanceGuard::~InstanceGuard()
{
    unlock();
}

QString InstanceGuard::lockFilePath(const QString& key)
{
    // Read directly: QStandardPaths would log a warning without it, and a second start must not log.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()) {
        return QDir(runtimeDir).filePath(key + QStringLiteral(".lock"));
    }
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2.lock").arg(key).arg(::getuid()));
}

bool InstanceGuard::tryLock()
{
    if (m_fd != -1) {
        return true;
    }
    // The file stays in place after use: removing it would let two starts lock two different files.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd == -1) {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceGuard::unlock()
{
    if (m_fd != -1) {
        ::close(m_fd);
        m_fd = -1;
    }
}
