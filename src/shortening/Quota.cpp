// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quota.h"

#include "Settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

bool sameState(const struct stat& info, quint64 device, quint64 inode, qint64 size, qint64 modifiedNs)
{
    return quint64(info.st_dev) == device && quint64(info.st_ino) == inode && qint64(info.st_size) == size
        && qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec == modifiedNs;
}

} // namespace
#endif

Quota::Quota(Settings* settings, QString recordPath, Clock clock)
    : m_settings(settings)
    , m_recordPath(std::move(recordPath))
    , m_clock(std::move(clock))
{ }

QString Quota::defaultRecordPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/sent-requests");
}

void Quota::forgetRecord() const
{
    m_read = Read();
}

QVector<qint64> Quota::readRecord(int& lines) const
{
    QVector<qint64> times;
    lines = 0;
#ifdef Q_OS_UNIX
    // One look at the file tells whether anyone (another instance too) changed it since.
    struct stat info = {};
    if (::lstat(QFile::encodeName(m_recordPath).constData(), &info) != 0 || S_ISLNK(info.st_mode)) {
        forgetRecord();
        return times;
    }
    if (m_read.valid && sameState(info, m_read.device, m_read.inode, m_read.size, m_read.modifiedNs)) {
        lines = m_read.lines;
        return m_read.times;
    }
    forgetRecord();
#endif
    QFile file(m_recordPath);
    if (QFileInfo(m_recordPath).isSymLink() || !file.open(QIODevice::ReadOnly)) {
        return times;
    }
#ifdef Q_OS_UNIX
    // Taken before the read: a change made meanwhile makes the next look read the file again.
    const bool described = ::fstat(file.handle(), &info) == 0;
#endif
    // A few thousand bytes at most: the record is cut back as it grows.
    QList<QByteArray> all = file.read(64 * 1024).split('\n');
    // A last line without its end was cut as it was written: what it says is no time.
    bool damaged = !all.takeLast().isEmpty();
    for (const QByteArray& line : qAsConst(all)) {
        if (line.isEmpty()) {
            continue;
        }
        ++lines;
        bool ok = false;
        const qint64 time = line.toLongLong(&ok);
        if (ok && time > 0) {
            times.append(time);
        } else {
            damaged = true;
        }
    }
    if (damaged) {
        // Said once: the record is rewritten from what could be read, so a request is never
        // appended behind an unreadable part (a line cut without its end would swallow it).
        if (!m_damageTold) {
            m_damageTold = true;
            qWarning() << "Unreadable lines in the record of sent requests skipped:" << m_recordPath;
        }
        file.close();
        writeRecord(times);
    }
#ifdef Q_OS_UNIX
    else if (described && S_ISREG(info.st_mode)) {
        m_read = {true,
                  quint64(info.st_dev),
                  quint64(info.st_ino),
                  qint64(info.st_size),
                  qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                  times,
                  lines};
    }
#endif
    return times;
}

QVector<qint64> Quota::sentInWindow(qint64 now)
{
    int lines = 0;
    QVector<qint64> times = readRecord(lines);
    // A time ahead of the clock (one that ran fast) belongs to a window that is over, as for r1.
    times.erase(std::remove_if(times.begin(),
                               times.end(),
                               [now](qint64 time) { return time > now || now - time >= WindowSeconds; }),
                times.end());
    std::sort(times.begin(), times.end());

    // What an earlier release counted in its window (r1, r2), unless the record holds it already.
    bool startOk = false;
    bool leftOk = false;
    const quint32 start = m_settings->leasingStartUtc(&startOk);
    const quint32 left = m_settings->queriesLeft(&leftOk);
    if (!startOk || !leftOk || left > quint32(Limit)) {
        qWarning() << "Quota counters unreadable or out of range, a fresh window starts";
        m_settings->setLeasingStartUtc(static_cast<quint32>(now));
        m_settings->setQueriesLeft(quint32(Limit - std::min<int>(times.size(), Limit)));
    } else if (start != 0 && qint64(start) <= now && now - qint64(start) < WindowSeconds) {
        const auto recorded = std::count_if(times.begin(), times.end(), [start](qint64 time) { return time >= start; });
        const qint64 missing = qint64(Limit - left) - recorded;
        if (missing > 0) {
            times.insert(0, int(missing), qint64(start));
        }
    }
    // Cut back now and then, so the record stays a few thousand bytes.
    if (lines > 2 * Limit) {
        writeRecord(times);
    }
    return times;
}

int Quota::left()
{
    const qint64 now = m_clock();
    const QVector<qint64> sent = sentInWindow(now);
    if (sent.isEmpty()) {
        openWindow(now);
    }
    return std::max(0, Limit - int(sent.size()));
}

qint64 Quota::nextFreeAt()
{
    const qint64 now = m_clock();
    const QVector<qint64> sent = sentInWindow(now);
    if (sent.size() < Limit) {
        return now;
    }
    // Oldest first: the one whose leaving brings the count under the limit.
    return sent.at(sent.size() - Limit) + WindowSeconds;
}

void Quota::openWindow(qint64 now)
{
    // As earlier releases did: a window opens at the first look after a quiet day.
    const qint64 start = m_settings->leasingStartUtc();
    const bool open = start != 0 && start <= now && now - start < WindowSeconds;
    if (!open) {
        m_settings->setLeasingStartUtc(static_cast<quint32>(now));
    }
    if (!open || m_settings->queriesLeft() != quint32(Limit)) {
        m_settings->setQueriesLeft(quint32(Limit));
    }
}

bool Quota::take()
{
    const qint64 now = m_clock();
    const QVector<qint64> sent = sentInWindow(now);
    if (sent.size() >= Limit) {
        return false;
    }
    m_lastTaken = now;
#ifdef Q_OS_UNIX
    if (!m_read.valid) {
        QDir().mkpath(QFileInfo(m_recordPath).absolutePath());
    }
    // Appended before the request leaves; in the kernel's hands at once, so a crash keeps it.
    const QByteArray line = QByteArray::number(now) + '\n';
    const int fd = ::open(
        QFile::encodeName(m_recordPath).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd != -1 && ::write(fd, line.constData(), size_t(line.size())) == line.size();
    if (!written) {
        qWarning() << "Sent request not recorded:" << m_recordPath << std::strerror(errno);
    }
    // What was read, and this line after it, is the whole file when nobody else wrote meanwhile.
    struct stat info = {};
    if (written && m_read.valid && ::fstat(fd, &info) == 0
        && sameState(info,
                     m_read.device,
                     m_read.inode,
                     m_read.size + line.size(),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec)) {
        m_read.times.append(now);
        ++m_read.lines;
        m_read.size = qint64(info.st_size);
        m_read.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    } else {
        forgetRecord();
    }
    if (fd != -1) {
        ::close(fd);
    }
#else
    QVector<qint64> times = sent;
    times.append(now);
    writeRecord(times);
#endif
    if (sent.isEmpty()) {
        openWindow(now);
    }
    m_settings->holdQueriesLeft(quint32(Limit - sent.size() - 1));
    return true;
}

void Quota::giveBack()
{
    if (m_lastTaken < 0) {
        return;
    }
    int lines = 0;
    QVector<qint64> times = readRecord(lines);
    const int index = times.lastIndexOf(m_lastTaken);
    if (index >= 0) {
        times.remove(index);
        writeRecord(times);
    }
    m_lastTaken = -1;
    // The counter of earlier releases, which the record is read against, takes it back as well.
    m_settings->holdQueriesLeft(std::min(m_settings->queriesLeft() + 1, quint32(Limit)));
}

void Quota::sync()
{
    recordFlush()();
    saveCounters();
}

std::function<void()> Quota::recordFlush() const
{
    return [path = QFile::encodeName(m_recordPath)] {
#ifdef Q_OS_UNIX
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd != -1) {
            ::fdatasync(fd);
            ::close(fd);
        }
#else
        Q_UNUSED(path)
#endif
    };
}

void Quota::saveCounters()
{
    m_settings->save();
}

bool Quota::writeRecord(const QVector<qint64>& times) const
{
    if (QFileInfo(m_recordPath).isSymLink()) {
        qWarning() << "Record of sent requests is a symbolic link, not written:" << m_recordPath;
        return false;
    }
    QDir().mkpath(QFileInfo(m_recordPath).absolutePath());
    forgetRecord();
    QSaveFile file(m_recordPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const qint64 time : times) {
        file.write(QByteArray::number(time) + '\n');
    }
    return file.commit();
}
