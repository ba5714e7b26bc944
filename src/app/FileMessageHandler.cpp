// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileMessageHandler.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace {

// One reply or clipboard text can be megabytes; a log line never needs more than this.
const int MaxMessageLength = 4096;

const char* typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug";
    case QtInfoMsg:
        return "Info";
    case QtWarningMsg:
        return "Warning";
    case QtCriticalMsg:
        return "Critical";
    case QtFatalMsg:
        break;
    }
    return "Fatal";
}

void setUpLogFile(QFile& logFile)
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    QDir dir(dataDir);
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
    }
    logFile.setFileName(QStringLiteral("%1/%2.log").arg(dataDir).arg(QCoreApplication::applicationName()));
#ifdef Q_OS_UNIX
    // The log names every copied link: only its owner may read it, from the moment it exists, and
    // also when an earlier run left it readable to others. A symbolic link there is refused: it
    // would truncate and give that mode to a file that is not the log.
    const int fd = ::open(
        QFile::encodeName(logFile.fileName()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    QString error = errno == ELOOP ? QStringLiteral("It is a symbolic link, not followed; no log file this run.")
                                   : QString::fromLocal8Bit(std::strerror(errno));
    bool opened = false;
    if (fd != -1) {
        if (::fchmod(fd, 0600) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            // Unbuffered: the handler gathers whole lines itself and writes them on the descriptor.
            opened = logFile.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
            error = logFile.errorString();
        }
        if (!opened) {
            ::close(fd);
        }
    }
#else
    const bool opened = logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    const QString error = logFile.errorString();
#endif
    if (!opened) {
        fprintf(stdout,
                "Failed to open logfile %s. %s\n",
                logFile.fileName().toUtf8().constData(),
                error.toUtf8().constData());
        fflush(stdout);
    }
}

// Lines wait here and go out in one write: at a warning or worse (Qt aborts right after a fatal
// one), when the event loop of the main thread is about to sleep, when much has gathered, and at
// exit. Whole lines only, so the file stays complete line for line.
struct Log
{
    // Qt's render and network threads log too: one message at a time, or the set-up could run
    // twice and lines could interleave. Recursive, because setting up may itself log.
    QRecursiveMutex mutex;
    // Not the file name: opened from a descriptor, the file forgets it.
    bool setUp = false;
    QFile file;
    // A terminal shows the lines as well; without a log file, standard error is their one place.
    bool toTerminal = false;
    QByteArray pending;
    QPointer<QAbstractEventDispatcher> flushedWhenIdle;
    // The time stamp of the last line, and the second it shows.
    char stamp[31] = {};
    std::time_t stampTime = -1;
};

constexpr int MaxPendingBytes = 16 * 1024;

Log& theLog()
{
    static Log log;
    return log;
}

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return _isatty(_fileno(stderr)) != 0;
#endif
}

void flushLocked(Log& log)
{
    if (log.pending.isEmpty()) {
        return;
    }
    // Both unbuffered: one write each.
    if (log.file.isOpen()) {
        log.file.write(log.pending);
    }
    if (log.toTerminal || !log.file.isOpen()) {
        std::fwrite(log.pending.constData(), 1, size_t(log.pending.size()), stderr);
    }
    log.pending.clear();
}

void flushLog()
{
    Log& log = theLog();
    QMutexLocker locker(&log.mutex);
    flushLocked(log);
}

// The main thread's event loop is about to sleep: what it logged reaches the file now, so the log
// is current while nothing happens, at no cost of its own.
void flushWhenIdle(Log& log)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || log.flushedWhenIdle == dispatcher) {
        return;
    }
    log.flushedWhenIdle = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &flushLog);
}

} // namespace

void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QString shown = message;
    if (shown.size() > MaxMessageLength) {
        shown = shown.left(MaxMessageLength) + QStringLiteral("\u2026 [cut, %1 characters]").arg(message.size());
    }
    const QByteArray text = shown.toUtf8();
    const char* file = context.file ? context.file : "";
    const auto line = static_cast<unsigned>(context.line);

    Log& log = theLog();
    QMutexLocker locker(&log.mutex);
    if (!log.setUp) {
        log.setUp = true;
        setUpLogFile(log.file);
        log.toTerminal = stderrIsTerminal();
        // Registered after the log exists, so it runs before the log is destroyed.
        std::atexit(&flushLog);
    }
    flushWhenIdle(log);
    // The lines of one event come within the same second: its words are made once.
    const std::time_t now = std::time(nullptr);
    if (now != log.stampTime) {
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(log.stamp, sizeof(log.stamp), "%F %T", &local);
        log.stampTime = now;
    }
    // "time [file:line] Type - message"
    const int start = log.pending.size();
    log.pending += log.stamp;
    log.pending += " [";
    log.pending += file;
    log.pending += ':';
    log.pending += QByteArray::number(line);
    log.pending += "] ";
    log.pending += typeName(type);
    log.pending += " - ";
    log.pending += text;
    log.pending += '\n';
    // A warning or worse reaches whoever started it, terminal or not: a start from the menu or at
    // log-in has the desktop's journal there, and the log file alone would hide why Corvala failed.
    if (type != QtDebugMsg && type != QtInfoMsg && !log.toTerminal && log.file.isOpen()) {
        std::fwrite(log.pending.constData() + start, 1, size_t(log.pending.size() - start), stderr);
    }
    if (type != QtDebugMsg && type != QtInfoMsg) {
        flushLocked(log);
    } else if (log.pending.size() > MaxPendingBytes) {
        flushLocked(log);
    }
}
