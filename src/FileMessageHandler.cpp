/*
 * Writes each Qt log message as one line, with time, source position and level, to a log file and
 * to stderr. The first message opens the file, named after the application name set at that
 * moment, and later calls share it through a function-local static. If it cannot be opened, lines
 * still reach stderr.
 */
#include "FileMessageHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <ctime>

namespace {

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
    // Truncate drops what an earlier run logged; Unbuffered hands each line to the system at once,
    // so lines written before a crash are kept.
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fprintf(stdout,
                "Failed to open logfile %s. %s\n",
                logFile.fileName().toUtf8().constData(),
                logFile.errorString().toUtf8().constData());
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

    const QByteArray text = message.toUtf8();
    // Qt leaves the file null where the build records no context, and %s must not get a null
    // pointer.
    const char* file = context.file ? context.file : "";
    const auto line = static_cast<unsigned>(context.line);

    // Qt's render and network threads log too: one message at a time, or the set-up could run
    // twice and lines could interleave. Recursive, because setting up may itself log.
    static QRecursiveMutex mutex;
    QMutexLocker locker(&mutex);
    // The name is set even when opening fails, so a failed set-up is not repeated for every
    // message.
    if (logFile.fileName().isEmpty()) {
        setUpLogFile(logFile);
    }
    if (logFile.isOpen()) {
        logFile.write(QString::asprintf(format, timeStamp, file, line, text.constData()).toUtf8());
    }
    fprintf(stderr, format, timeStamp, file, line, text.constData());
}
