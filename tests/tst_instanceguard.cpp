// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"
#include "InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(InstanceGuard::Problem)

// Starts the real application several times and watches how the instances meet.
class TestInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void lockFileBelongsToTheUser_data();
    void lockFileBelongsToTheUser();
    void guardsOfOneKeyExcludeEachOther();
    void unusableLockFailsClosed_data();
    void unusableLockFailsClosed();
    void startWithUnusableLockExitsWithTheReason();
    void withoutRuntimeFolderRunsFromPrivateFolder();
    void secondStartShowsTheRunningWindow();
    void crashedInstanceDoesNotBlockNextStart();
    void simultaneousStartsLeaveExactlyOne();
    void twoUsersRunSideBySide();
    void withoutDisplayExitsWithTheReason_data();
    void withoutDisplayExitsWithTheReason();
    void cleanup();

private:
    std::unique_ptr<QProcess> start(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                                    const QStringList& arguments = {});
    static QString logPath(const QString& dataHome = qEnvironmentVariable("XDG_DATA_HOME"));
    static QByteArray readLog(const QString& dataHome = qEnvironmentVariable("XDG_DATA_HOME"));
    // Whether the running application's lock is free, tried the way a next start would.
    static bool lockIsFree();
    static void stop(QProcess& process);
    // Starts the application again while one runs: it must exit at once, quietly, with code 0.
    static void startAgain();

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

std::unique_ptr<QProcess> TestInstanceGuard::start(const QProcessEnvironment& env, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setArguments(arguments);
    process->setProgram(qEnvironmentVariable("CORVALA_EXE"));
    process->start();
    return process;
}

QString TestInstanceGuard::logPath(const QString& dataHome)
{
    return dataHome + QStringLiteral("/corvala.net/Corvala/Corvala.log");
}

QByteArray TestInstanceGuard::readLog(const QString& dataHome)
{
    QFile log(logPath(dataHome));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool TestInstanceGuard::lockIsFree()
{
    InstanceGuard probe(QStringLiteral("Corvala"));
    return probe.tryLock() == InstanceGuard::Result::Acquired;
}

void TestInstanceGuard::stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        process.waitForFinished(10000);
    }
}

void TestInstanceGuard::cleanup()
{
    for (auto& process : m_processes) {
        stop(*process);
    }
    m_processes.clear();
    QFile::remove(logPath());
}

void TestInstanceGuard::lockFileBelongsToTheUser_data()
{
    QTest::addColumn<QString>("runtimeDir"); // "-": unset; "isolated": the one tests/isolated made
    QTest::addColumn<bool>("inRuntimeDir");
    QTest::newRow("runtime folder") << "isolated" << true;
    QTest::newRow("no runtime folder") << "-" << false;
    QTest::newRow("runtime folder missing") << "/nonexistent/corvala-runtime" << false;
}

void TestInstanceGuard::lockFileBelongsToTheUser()
{
    QFETCH(QString, runtimeDir);
    QFETCH(bool, inRuntimeDir);
    const QByteArray isolated = qgetenv("XDG_RUNTIME_DIR");
    QVERIFY(!isolated.isEmpty());
    if (runtimeDir == QLatin1String("-")) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtimeDir != QLatin1String("isolated")) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir.toUtf8());
    }
    const QString path = InstanceGuard::lockFilePath(QStringLiteral("Corvala"));
    const QString socket = InstanceChannel::socketPath(QStringLiteral("Corvala"));
    qputenv("XDG_RUNTIME_DIR", isolated);

    // Without a runtime folder, a folder of the user's own, never a file name others can foresee
    // in the shared temporary folder; the socket follows the lock.
    const QString folder
        = inRuntimeDir ? QString::fromUtf8(isolated) : QDir::tempPath() + QStringLiteral("/corvala-%1").arg(::getuid());
    QCOMPARE(path, folder + QStringLiteral("/Corvala.lock"));
    QCOMPARE(socket, folder + QStringLiteral("/Corvala.socket"));
}

void TestInstanceGuard::guardsOfOneKeyExcludeEachOther()
{
    // Guards of different names do not block each other.
    InstanceGuard first(QStringLiteral("GuardTestA"));
    InstanceGuard other(QStringLiteral("GuardTestB"));
    InstanceGuard same(QStringLiteral("GuardTestA"));
    QCOMPARE(first.tryLock(), InstanceGuard::Result::Acquired);
    QCOMPARE(other.tryLock(), InstanceGuard::Result::Acquired);
    QCOMPARE(same.tryLock(), InstanceGuard::Result::HeldElsewhere);
    first.unlock();
    QCOMPARE(same.tryLock(), InstanceGuard::Result::Acquired);
    {
        // A holder that goes releases its lock.
        InstanceGuard scoped(QStringLiteral("GuardTestC"));
        QCOMPARE(scoped.tryLock(), InstanceGuard::Result::Acquired);
    }
    InstanceGuard after(QStringLiteral("GuardTestC"));
    QCOMPARE(after.tryLock(), InstanceGuard::Result::Acquired);
    // The lock file is the user's alone.
    QCOMPARE(QFile::permissions(InstanceGuard::lockFilePath(QStringLiteral("GuardTestC")))
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void TestInstanceGuard::unusableLockFailsClosed_data()
{
    QTest::addColumn<bool>("inRuntimeDir");
    QTest::addColumn<QString>("setUp"); // what stands where the lock or its folder goes
    QTest::addColumn<InstanceGuard::Problem>("problem");
    QTest::newRow("folder at the lock") << true << "lock-folder" << InstanceGuard::Problem::NotAPlainFile;
    QTest::newRow("link at the lock") << true << "lock-link" << InstanceGuard::Problem::NotAPlainFile;
    QTest::newRow("dangling link at the lock") << true << "lock-dangling" << InstanceGuard::Problem::NotAPlainFile;
    QTest::newRow("pipe at the lock") << true << "lock-pipe" << InstanceGuard::Problem::NotAPlainFile;
    QTest::newRow("private folder open to all") << false << "folder-open" << InstanceGuard::Problem::FolderNotPrivate;
    QTest::newRow("link at the private folder") << false << "folder-link" << InstanceGuard::Problem::FolderNotPrivate;
    QTest::newRow("file at the private folder") << false << "folder-file" << InstanceGuard::Problem::FolderNotPrivate;
    QTest::newRow("private folder of another user")
        << false << "folder-other" << InstanceGuard::Problem::FolderNotPrivate;
}

// Every start would run unguarded, and each instance shortens every copy: the guard says no.
void TestInstanceGuard::unusableLockFailsClosed()
{
    QFETCH(bool, inRuntimeDir);
    QFETCH(QString, setUp);
    QFETCH(InstanceGuard::Problem, problem);
    const QByteArray isolated = qgetenv("XDG_RUNTIME_DIR");
    if (!inRuntimeDir) {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    const QString key = QStringLiteral("GuardTestUnusable");
    const QString lock = InstanceGuard::lockFilePath(key);
    const QString folder = InstanceGuard::folder();
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    QFile(target + QStringLiteral("/file")).open(QIODevice::WriteOnly);

    bool ready = true;
    if (setUp == QLatin1String("lock-folder")) {
        ready = QDir().mkpath(lock);
    } else if (setUp == QLatin1String("lock-link")) {
        ready = QFile::link(target + QStringLiteral("/file"), lock);
    } else if (setUp == QLatin1String("lock-dangling")) {
        ready = QFile::link(target + QStringLiteral("/none"), lock);
    } else if (setUp == QLatin1String("lock-pipe")) {
        ready = ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0;
    } else if (setUp == QLatin1String("folder-open")) {
        ready = QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
    } else if (setUp == QLatin1String("folder-link")) {
        ready = ::chmod(QFile::encodeName(target).constData(), 0700) == 0 && QFile::link(target, folder);
    } else if (setUp == QLatin1String("folder-file")) {
        ready = QFile(folder).open(QIODevice::WriteOnly);
    } else if (setUp == QLatin1String("folder-other")) {
        // Only root can make a folder that another user owns.
        if (::getuid() != 0) {
            qputenv("XDG_RUNTIME_DIR", isolated);
            QSKIP("needs root to give a folder to another user");
        }
        ready = QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0
            && ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
    }
    InstanceGuard guard(key);
    const InstanceGuard::Result result = guard.tryLock();
    const QString text = guard.problemText();
    const bool lockMade = QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink();
    // The next row starts clean.
    QFile::remove(lock);
    QDir(lock).removeRecursively();
    if (!inRuntimeDir) {
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    }
    qputenv("XDG_RUNTIME_DIR", isolated);

    QVERIFY(ready);
    QCOMPARE(result, InstanceGuard::Result::Unusable);
    QCOMPARE(guard.problem(), problem);
    QVERIFY(!lockMade);
    QVERIFY2(text.startsWith(key + QStringLiteral(" did not start: ")), qPrintable(text));
    QVERIFY2(text.contains(problem == InstanceGuard::Problem::FolderNotPrivate ? folder : lock), qPrintable(text));
    // Nothing was written through the link.
    QCOMPARE(QFileInfo(target + QStringLiteral("/file")).size(), 0);
    QVERIFY(!QFile::exists(target + QStringLiteral("/none")));
}

void TestInstanceGuard::startWithUnusableLockExitsWithTheReason()
{
    const QString lock = InstanceGuard::lockFilePath(QStringLiteral("Corvala"));
    QVERIFY(QDir().mkpath(lock));
    auto process = start();
    const bool finished = process->waitForFinished(20000);
    if (!finished) {
        stop(*process);
    }
    QDir(lock).removeRecursively();
    QVERIFY(finished);
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    const QString sentence = QStringLiteral("Corvala did not start: its lock %1 must be a plain file of yours, not a "
                                            "folder, a link or another user's file.")
                                 .arg(lock);
    const QString stderrText = QString::fromLocal8Bit(process->readAllStandardError());
    QCOMPARE(stderrText.count(QLatin1Char('\n')), 1);
    QVERIFY2(stderrText.endsWith(QStringLiteral(" Critical - ") + sentence + QLatin1Char('\n')),
             qPrintable(stderrText));
    QVERIFY(QString::fromUtf8(readLog()).contains(sentence));
    QVERIFY(!readLog().contains("Platform is"));
}

// Without XDG_RUNTIME_DIR the lock and the socket live in a folder only the user may enter, and a
// second start still finds the first.
void TestInstanceGuard::withoutRuntimeFolderRunsFromPrivateFolder()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    m_processes.push_back(start(env));
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);

    const QString folder = QDir::tempPath() + QStringLiteral("/corvala-%1").arg(::getuid());
    QFileInfo info(folder);
    QVERIFY(info.isDir());
    QVERIFY(!info.isSymLink());
    QCOMPARE(info.ownerId(), ::getuid());
    QCOMPARE(info.permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                    | QFile::ExeOther),
             QFile::Permissions());
    QVERIFY(QFileInfo(folder + QStringLiteral("/Corvala.lock")).isFile());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Corvala.socket")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProgram(qEnvironmentVariable("CORVALA_EXE"));
    second.start();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - A second start asked to show the window"), 20000);
    QCOMPARE(m_processes.back()->state(), QProcess::Running);
}

void TestInstanceGuard::startAgain()
{
    QProcess second;
    second.setProgram(qEnvironmentVariable("CORVALA_EXE"));
    second.start();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());
}

void TestInstanceGuard::secondStartShowsTheRunningWindow()
{
    m_processes.push_back(start());
    QProcess& first = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);
    const QByteArray logBefore = readLog();
    // Only the user may ask the running instance for anything.
    const QString socket = InstanceChannel::socketPath(QStringLiteral("Corvala"));
    QCOMPARE(QFileInfo(socket).absolutePath(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QCOMPARE(QFile::permissions(socket)
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                    | QFile::ExeOther),
             QFile::Permissions());

    startAgain();
    // What the log gains is the first instance's note, never a start of the second.
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - A second start asked to show the window"), 20000);
    QVERIFY(readLog().startsWith(logBefore));
    QCOMPARE(readLog().count("Info - Application started"), 1);
    QCOMPARE(readLog().count("A second start asked"), 1);
    // The first may still log (the keyring answers after the start); the second adds no line.
    QCOMPARE(readLog().count("Platform is"), 1);
    QCOMPARE(first.state(), QProcess::Running);

    // SIGTERM ends the first one cleanly, and its lock goes with it.
    QVERIFY(!lockIsFree());
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(lockIsFree());
}

void TestInstanceGuard::crashedInstanceDoesNotBlockNextStart()
{
    m_processes.push_back(start());
    QProcess& crashed = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);
    QVERIFY(!lockIsFree());
    crashed.kill();
    QVERIFY(crashed.waitForFinished(20000));

    // The lock file outlives the crash, but not its lock.
    QVERIFY(QFile::exists(InstanceGuard::lockFilePath(QStringLiteral("Corvala"))));
    QVERIFY(lockIsFree());

    // So does its socket, which only the next holder of the lock takes over.
    QVERIFY(QFile::exists(InstanceChannel::socketPath(QStringLiteral("Corvala"))));

    QFile::remove(logPath());
    m_processes.push_back(start());
    QProcess& next = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);
    QCOMPARE(next.state(), QProcess::Running);
    startAgain();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - A second start asked to show the window"), 20000);
}

void TestInstanceGuard::simultaneousStartsLeaveExactlyOne()
{
    for (int i = 0; i < 10; ++i) {
        m_processes.push_back(start());
    }
    auto finished = [this] {
        int count = 0;
        for (auto& process : m_processes) {
            count += process->state() == QProcess::NotRunning ? 1 : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(finished(), 9, 30000);
    for (auto& process : m_processes) {
        if (process->state() == QProcess::NotRunning) {
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
    }
    // The survivor is the one that writes the log, and it keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("\"Corvala\""), 20000);
    QCOMPARE(readLog().count("\"Corvala\" \"0.13.1\""), 1);
    QCOMPARE(finished(), 9);
}

void TestInstanceGuard::twoUsersRunSideBySide()
{
    m_processes.push_back(start());
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);

    // Another user: a runtime folder, a home and data of their own.
    QTemporaryDir otherUser;
    QVERIFY(otherUser.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = otherUser.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(dir));
        env.insert(QString::fromLatin1(name), dir);
    }
    QFile::setPermissions(otherUser.filePath(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_processes.push_back(start(env));
    const QString otherData = otherUser.filePath(QStringLiteral("XDG_DATA_HOME"));
    QTRY_VERIFY_WITH_TIMEOUT(readLog(otherData).contains("Info - Application started"), 20000);
    QCOMPARE(m_processes.at(0)->state(), QProcess::Running);
    QCOMPARE(m_processes.at(1)->state(), QProcess::Running);
    cleanup();
}

void TestInstanceGuard::withoutDisplayExitsWithTheReason_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("display"); // DISPLAY; empty: unset
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString none = QStringLiteral("no display is set");
    QTest::newRow("nothing set") << QString() << QString() << QStringList() << none;
    QTest::newRow("xcb named") << "xcb" << QString() << QStringList() << none;
    QTest::newRow("wayland named") << "wayland" << QString() << QStringList() << none;
    QTest::newRow("argument over environment")
        << "offscreen" << QString() << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")} << none;
    // No X server listens on display 4711 of this machine.
    QTest::newRow("display that cannot be opened")
        << QString() << ":4711" << QStringList() << QStringLiteral("could not connect to display :4711");
}

void TestInstanceGuard::withoutDisplayExitsWithTheReason()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (!platform.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    auto process = start(env, arguments);
    QVERIFY(process->waitForFinished(20000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()),
             QStringLiteral("Corvala needs a graphical session: %1\n").arg(reason));
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"
