#include "FileMessageHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// One reply or clipboard text can be megabytes; a log line never needs more than this.
const int MaxMessageLength = 4096;

const char* lineFormat(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "%s [%s:%u] Debug - %s\n";
    case QtInfoMsg:
        return "%s [%s:%u] Info - %s\n";
    case QtWarningMsg:
        return "%s [%s:%u] Warning - %s\n";
    case QtCriticalMsg:
        return "%s [%s:%u] Critical - %s\n";
    case QtFatalMsg:
        break;
    }
    return "%s [%s:%u] Fatal - %s\n";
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

} // namespace

void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static QFile logFile;

    const char* format = lineFormat(type);
    char timeStamp[31] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(timeStamp, sizeof(timeStamp), "%F %T", &local);

    QString shown = message;
    if (shown.size() > MaxMessageLength) {
        shown = shown.left(MaxMessageLength) + QStringLiteral("\u2026 [cut, %1 characters]").arg(message.size());
    }
    const QByteArray text = shown.toUtf8();
    const char* file = context.file ? context.file : "";
    const auto line = static_cast<unsigned>(context.line);

    // Qt's render and network threads log too: one message at a time, or the set-up could run
    // twice and lines could interleave. Recursive, because setting up may itself log.
    static QRecursiveMutex mutex;
    QMutexLocker locker(&mutex);
    // Not the file name: opened from a descriptor, the file forgets it.
    static bool setUp = false;
    if (!setUp) {
        setUp = true;
        setUpLogFile(logFile);
    }
    if (logFile.isOpen()) {
        logFile.write(QString::asprintf(format, timeStamp, file, line, text.constData()).toUtf8());
    }
    fprintf(stderr, format, timeStamp, file, line, text.constData());
}
