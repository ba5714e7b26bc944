// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileMessageHandler.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The handler keeps one log file per process, so each case runs this program again as a child
// in a mode of its own ("--child MODE") and inspects what it wrote.
class TestFileMessageHandler : public QObject
{
    Q_OBJECT

private slots:
    void lineFormat_data();
    void lineFormat();
    void eachRunTruncatesAtFirstMessage();
    void noMessageLeavesLogAlone();
    void uncreatableFolderCostsOnlyTheFile();
    void threadsWriteWholeLines();
    void onlyTheOwnerMayReadTheLog_data();
    void onlyTheOwnerMayReadTheLog();
    void hugeMessageIsCut();
    void linkIsNotFollowed();
    void abruptEndKeepsEarlierLines_data();
    void abruptEndKeepsEarlierLines();
    void terminalSeesTheLinesToo();

private:
    // What a child left behind. An exit code of -1 with empty output means that it did not start
    // or did not finish in time.
    struct Run
    {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    Run runChild(const QString& mode, const QString& dataHome);
    // Must match the folder the child works out from XDG_DATA_HOME and the application identity,
    // which main() sets before either role begins.
    QString logPath(const QString& dataHome) const
    {
        return dataHome + QStringLiteral("/corvala.net/Corvala/Corvala.log");
    }
};

TestFileMessageHandler::Run TestFileMessageHandler::runChild(const QString& mode, const QString& dataHome)
{
    // QProcess gives the child pipes, so its standard error is no terminal unless the child puts
    // one there itself.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Moves the child's data folder into the case's temporary one, so the log of an installed
    // program is not touched.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    // Also false when the child could not be started. One that is still running is killed when the
    // QProcess goes out of scope.
    if (!child.waitForFinished(30000)) {
        return {-1, {}, {}};
    }
    return {child.exitCode(), child.readAllStandardOutput(), child.readAllStandardError()};
}

void TestFileMessageHandler::lineFormat_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("type");
    // Standard error is no terminal here (as for a start from the menu or at log-in): warnings and
    // worse go there too, for the desktop's journal.
    QTest::addColumn<bool>("onStandardError");
    QTest::newRow("debug") << "debug"
                           << "Debug" << false;
    QTest::newRow("info") << "info"
                          << "Info" << false;
    QTest::newRow("warning") << "warning"
                             << "Warning" << true;
    QTest::newRow("critical") << "critical"
                              << "Critical" << true;
}

void TestFileMessageHandler::lineFormat()
{
    QFETCH(QString, mode);
    QFETCH(QString, type);
    QFETCH(bool, onStandardError);
    QTemporaryDir dataHome;
    const Run run = runChild(mode, dataHome.path());
    QCOMPARE(run.exitCode, 0);

    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    // Time stamp, [file:line], type, the message in UTF-8, a bare line feed.
    const QRegularExpression line(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[(.+):(\d+)\] )") + type
                                  + QStringLiteral(" - Message \"é\" 42\n$"));
    // Decoded first, so that the two bytes of “é” count as the one character in the pattern.
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(content));
    QVERIFY2(match.hasMatch(), content.constData());
    // Named from the project's root, whatever folder it was built in.
    QCOMPARE(match.captured(1), QStringLiteral("tests/tst_filemessagehandler.cpp"));
    QVERIFY(match.captured(2).toInt() > 0);
    QVERIFY(!content.contains('\r'));
    // Standard error gets the very same bytes as the file, or nothing at all.
    QCOMPARE(run.err, onStandardError ? content : QByteArray());
}

void TestFileMessageHandler::eachRunTruncatesAtFirstMessage()
{
    QTemporaryDir dataHome;
    QCOMPARE(runChild(QStringLiteral("two"), dataHome.path()).exitCode, 0);
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The first run must leave more lines than the second writes: a log that is added to would end
    // up with three, and one overwritten without truncating would keep a remainder.
    QCOMPARE(log.readAll().count('\n'), 2);
    log.close();

    QCOMPARE(runChild(QStringLiteral("info"), dataHome.path()).exitCode, 0);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    QCOMPARE(content.count('\n'), 1);
    QVERIFY(content.contains("Info - Message"));
}

void TestFileMessageHandler::noMessageLeavesLogAlone()
{
    QTemporaryDir dataHome;
    QVERIFY(QDir().mkpath(dataHome.path() + QStringLiteral("/corvala.net/Corvala")));
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // Stands for the log of an earlier run, which someone may still want to read after a run that
    // had nothing to say.
    log.write("earlier run\n");
    log.close();

    // childMain() has no branch for this mode: it installs the handler and returns without a
    // message, so installing alone must not open the log.
    QCOMPARE(runChild(QStringLiteral("silent"), dataHome.path()).exitCode, 0);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("earlier run\n"));
}

void TestFileMessageHandler::uncreatableFolderCostsOnlyTheFile()
{
    QTemporaryDir dataHome;
    // A file where the folder should be: neither the folder nor the log can be made.
    QFile blocker(dataHome.path() + QStringLiteral("/corvala.net"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Run run = runChild(QStringLiteral("two"), dataHome.path());
    QCOMPARE(run.exitCode, 0);
    // Two messages but one notice: the failure is told once, on standard output, and not for each
    // message.
    QCOMPARE(run.out.count('\n'), 1);
    QVERIFY2(run.out.startsWith("Failed to open logfile " + logPath(dataHome.path()).toUtf8() + ". "),
             run.out.constData());
    // Without a file both lines go to standard error, even the Info line, which would otherwise be
    // in the file only.
    QCOMPARE(run.err.count('\n'), 2);
    QVERIFY(run.err.contains("Info - Message"));
    QVERIFY(run.err.contains("Warning - Second"));
}

void TestFileMessageHandler::threadsWriteWholeLines()
{
    QTemporaryDir dataHome;
    QCOMPARE(runChild(QStringLiteral("threads"), dataHome.path()).exitCode, 0);
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Four threads write 250 lines each. The line feed at the end gives split() one more, empty
    // part, so 1001 are expected.
    QCOMPARE(lines.size(), 4 * 250 + 1);
    // Nothing may follow the last number, so two messages run together on one line do not match.
    const QRegularExpression line(QStringLiteral(R"(^\S+ \S+ \[.+:\d+\] Info - Thread \d \d+$)"));
    // Leaves out the empty part after the last line feed.
    for (int i = 0; i < lines.size() - 1; ++i) {
        QVERIFY2(line.match(QString::fromUtf8(lines.at(i))).hasMatch(), lines.at(i).constData());
    }
}

void TestFileMessageHandler::onlyTheOwnerMayReadTheLog_data()
{
    QTest::addColumn<int>("earlierMode"); // of a log an earlier run left; 0: none
    QTest::newRow("new log") << 0;
    QTest::newRow("log readable by all") << 0644;
    QTest::newRow("log writable by all") << 0666;
}

void TestFileMessageHandler::onlyTheOwnerMayReadTheLog()
{
    QFETCH(int, earlierMode);
    QTemporaryDir dataHome;
    const QString path = logPath(dataHome.path());
    if (earlierMode != 0) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("https://example.com/earlier\n");
        earlier.close();
        // The mode open() gives a file depends on the umask, so it is set explicitly to get the
        // one the row asks for.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(earlierMode)), 0);
    }
    // A permissive umask must not open the new file to others either.
    const mode_t umaskBefore = ::umask(0);
    // The child inherits the umask of 0, under which a file made with the usual mode 0666 would be
    // open to everyone. The old value is put back before the first check that could leave the
    // function.
    const Run run = runChild(QStringLiteral("info"), dataHome.path());
    ::umask(umaskBefore);
    QCOMPARE(run.exitCode, 0);

    struct stat state = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &state), 0);
    // The mask drops the file type that st_mode also holds. An earlier log with 0644 or 0666 must
    // be narrowed to 0600, not merely emptied.
    QCOMPARE(state.st_mode & 07777, mode_t(0600));
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("Info - Message"));
}

void TestFileMessageHandler::hugeMessageIsCut()
{
    QTemporaryDir dataHome;
    const Run run = runChild(QStringLiteral("huge"), dataHome.path());
    QCOMPARE(run.exitCode, 0);
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    QCOMPARE(content.count('\n'), 2);
    // About 4 KiB of the message are kept, plus two line heads and the short second line; the
    // limit leaves room for the path in them.
    QVERIFY(content.size() < 10 * 1024);
    // The start of the message is kept, with a note of its full length.
    const QByteArray kept = QByteArray(4096, 'x') + QString(QChar(0x2026)).toUtf8() + " [cut, 10485760 characters]\n";
    QVERIFY(content.contains("Info - " + kept));
    // Cutting one message must not harm the next.
    QVERIFY(content.endsWith("Info - after\n"));
    QVERIFY(run.err.isEmpty());
}

// A link planted where the log goes is neither truncated nor given the log's mode; the run goes
// on without a log file and says so once.
void TestFileMessageHandler::linkIsNotFollowed()
{
    QTemporaryDir dataHome;
    const QString path = logPath(dataHome.path());
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString target = dataHome.filePath(QStringLiteral("target"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not the log\n");
    file.close();
    // Different from the 0600 a log gets, so a mode changed through the link would show below.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    QVERIFY(QFile::link(target, path));

    const Run run = runChild(QStringLiteral("two"), dataHome.path());
    QCOMPARE(run.exitCode, 0);
    // One notice for two messages, as with a folder that cannot be made.
    QCOMPARE(run.out.count('\n'), 1);
    QVERIFY2(run.out.contains("symbolic link"), run.out.constData());
    QCOMPARE(run.err.count('\n'), 2);

    struct stat state = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &state), 0);
    QCOMPARE(state.st_mode & 07777, mode_t(0644));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not the log\n"));
    // The link itself must still be there: it is neither followed nor replaced by a new file.
    QVERIFY(QFileInfo(path).isSymLink());
}

// Lines are gathered and written together, yet none written before an end Qt sees is lost: a
// fatal message, a warning followed by a crash, the event loop going idle before one.
void TestFileMessageHandler::abruptEndKeepsEarlierLines_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fatal message") << "fatal" << QStringList{"Debug - First", "Info - Second", "Fatal - Third"};
    QTest::newRow("crash after a warning") << "warn-then-crash" << QStringList{"Info - First", "Warning - Second"};
    QTest::newRow("crash after the event loop slept")
        << "idle-then-crash" << QStringList{"Debug - First", "Info - Second"};
    // std::exit() does not return through main(), so the application object there is not
    // destroyed; the lines must get out without its help.
    QTest::newRow("exit") << "exit" << QStringList{"Info - First", "Info - Second"};
}

void TestFileMessageHandler::abruptEndKeepsEarlierLines()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, lines);
    QTemporaryDir dataHome;
    // The exit code is not compared, since the modes end in different ways: some abort, one exits
    // normally.
    runChild(mode, dataHome.path());
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(log.readAll());
    const QStringList written = content.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly these lines: none lost, and none written twice by a second flush at the end.
    QCOMPARE(written.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Only the ends are compared, as time stamp and source line differ from run to run and
        // from message to message.
        QVERIFY2(written.at(i).endsWith(lines.at(i)), qPrintable(content));
    }
    // The last line must be whole too, down to its line feed.
    QVERIFY(content.endsWith(QLatin1Char('\n')));
}

// On a terminal the lines show there as well as in the file.
void TestFileMessageHandler::terminalSeesTheLinesToo()
{
    QTemporaryDir dataHome;
    // In this mode the child reads back what its terminal showed and passes it on through standard
    // output, so run.out holds the terminal's text.
    const Run run = runChild(QStringLiteral("terminal"), dataHome.path());
    QCOMPARE(run.exitCode, 0);
    QFile log(logPath(dataHome.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    QCOMPARE(content.count('\n'), 2);
    QVERIFY(content.contains("Info - Message"));
    // A terminal turns each line feed into a carriage return and a line feed.
    QCOMPARE(QByteArray(run.out).replace("\r\n", "\n"), content);
    // The child has replaced its standard error with the terminal, so nothing comes through the
    // pipe.
    QVERIFY(run.err.isEmpty());
}

// The child's side of each case: logs what the mode asks for and returns the exit code. Several
// modes end the process before the last line is reached.
static int childMain(const QString& mode)
{
    qInstallMessageHandler(fileMessageHandler);
    const QString text = QString::fromUtf8("é");
    if (mode == QLatin1String("debug")) {
        // The stream puts a blank between items and quotation marks around a QString, which gives
        // Message "é" 42, the text lineFormat() looks for.
        qDebug() << "Message" << text << 42;
    } else if (mode == QLatin1String("info")) {
        qInfo() << "Message" << text << 42;
    } else if (mode == QLatin1String("warning")) {
        qWarning() << "Message" << text << 42;
    } else if (mode == QLatin1String("critical")) {
        qCritical() << "Message" << text << 42;
    } else if (mode == QLatin1String("threads")) {
        // Qt's own threads log too; lines must not interleave.
        QVector<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            // The number is captured by value, as the loop goes on changing its own while the
            // thread runs.
            threads.append(QThread::create([t] {
                for (int i = 0; i < 250; ++i) {
                    qInfo().noquote() << "Thread" << t << i;
                }
            }));
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            // A QThread must have finished before it is deleted, and the child may not return
            // before the thousand lines are logged.
            thread->wait();
            delete thread;
        }
    } else if (mode == QLatin1String("huge")) {
        // Without noquote() the message would begin with a quotation mark and be two characters
        // longer than the 10485760 the test expects in the note.
        qInfo().noquote() << QString(10 * 1024 * 1024, QLatin1Char('x'));
        qInfo().noquote() << "after";
    } else if (mode == QLatin1String("two")) {
        qInfo() << "Message" << text;
        qWarning() << "Second";
    } else if (mode == QLatin1String("fatal")) {
        qDebug("First");
        qInfo("Second");
        // Qt aborts the process once the handler has returned, so the handler has to write out
        // everything itself during this call.
        qFatal("Third");
    } else if (mode == QLatin1String("warn-then-crash")) {
        qInfo("First");
        qWarning("Second");
        // Runs neither destructors nor exit handlers: what the warning did not bring to the file
        // is gone.
        std::abort();
    } else if (mode == QLatin1String("idle-then-crash")) {
        qDebug("First");
        qInfo("Second");
        // The crash comes once the event loop has gone to sleep, waiting for it.
        QTimer::singleShot(20, [] { std::abort(); });
        return QCoreApplication::exec();
    } else if (mode == QLatin1String("exit")) {
        qInfo("First");
        qInfo("Second");
        std::exit(0);
    } else if (mode == QLatin1String("terminal")) {
        // Makes a pseudo-terminal and keeps its master side to read what is shown. O_NOCTTY keeps
        // it from becoming the process's controlling terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            return 2;
        }
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        // Standard error has to be the terminal before the first message is logged.
        if (terminal < 0 || ::dup2(terminal, STDERR_FILENO) < 0) {
            // An exit code other than 0 tells the parent that the set-up failed here, and 3 below
            // that reading did.
            return 2;
        }
        qInfo() << "Message" << text;
        qWarning() << "Second";
        QByteArray shown;
        // A read may return only part of the text, so it goes on until both line feeds have come.
        // If a line were missing, the read would block until the parent's 30 seconds are over.
        while (shown.count('\n') < 2) {
            char buffer[512];
            const ssize_t got = ::read(master, buffer, sizeof(buffer));
            if (got <= 0) {
                return 3;
            }
            shown.append(buffer, int(got));
        }
        // Standard output is still the pipe to the parent; only standard error was replaced.
        std::fwrite(shown.constData(), 1, size_t(shown.size()), stdout);
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    const QStringList args = app.arguments();
    // Three arguments in exactly this form make the program a child; with others it runs the
    // tests.
    if (args.size() == 3 && args.at(1) == QLatin1String("--child")) {
        return childMain(args.at(2));
    }
    TestFileMessageHandler test;
    // Only the program's name is passed on, so Qt Test sees no options from the command line.
    return QTest::qExec(&test, QStringList(args.constFirst()));
}

#include "tst_filemessagehandler.moc"
