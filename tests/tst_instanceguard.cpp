#include "InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

// Starts the real application several times and watches how the instances meet.
class TestInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void keysDependOnlyOnName();
    void secondStartExitsAtOnceWithoutLogging();
    void crashedInstanceDoesNotBlockNextStart();
    void simultaneousStartsLeaveExactlyOne();
    void cleanup();

private:
    std::unique_ptr<QProcess> start();
    static QString logPath();
    static QByteArray readLog();
    static QStringList segmentKeyFiles();
    static void stop(QProcess& process);

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

std::unique_ptr<QProcess> TestInstanceGuard::start()
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(qEnvironmentVariable("CORVALA_EXE"));
    process->start();
    return process;
}

QString TestInstanceGuard::logPath()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/corvala.net/Corvala/Corvala.log");
}

QByteArray TestInstanceGuard::readLog()
{
    QFile log(logPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QStringList TestInstanceGuard::segmentKeyFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qipc_sharedmemory_*")}, QDir::Files);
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

void TestInstanceGuard::keysDependOnlyOnName()
{
    QCOMPARE(InstanceGuard::deriveKey(QStringLiteral("Corvala"), QStringLiteral("_sharedmemKey")),
             QString::fromLatin1(QCryptographicHash::hash("Corvala_sharedmemKey", QCryptographicHash::Sha1).toHex()));
    QVERIFY(InstanceGuard::deriveKey(QStringLiteral("Corvala"), QStringLiteral("_memLockKey"))
            != InstanceGuard::deriveKey(QStringLiteral("Other"), QStringLiteral("_memLockKey")));

    // Guards of different names do not block each other.
    InstanceGuard first(QStringLiteral("GuardTestA"));
    InstanceGuard other(QStringLiteral("GuardTestB"));
    InstanceGuard same(QStringLiteral("GuardTestA"));
    QVERIFY(first.tryLock());
    QVERIFY(other.tryLock());
    QVERIFY(!same.tryLock());
    first.unlock();
    QVERIFY(same.tryLock());
}

void TestInstanceGuard::secondStartExitsAtOnceWithoutLogging()
{
    m_processes.push_back(start());
    QProcess& first = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Info - Application started"), 20000);
    const QByteArray logBefore = readLog();

    auto second = start();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(second->readAllStandardError(), QByteArray());
    // The first may still log (the keyring answers after the start); the second adds no line.
    const QByteArray logAfter = readLog();
    QVERIFY(logAfter.startsWith(logBefore));
    QCOMPARE(logAfter.count("Platform is"), 1);
    QCOMPARE(logAfter.count("Info - Application started"), 1);
    QCOMPARE(first.state(), QProcess::Running);

    // SIGTERM ends the first one cleanly, and its segment goes with it.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(segmentKeyFiles().isEmpty());
}

void TestInstanceGuard::crashedInstanceDoesNotBlockNextStart()
{
    m_processes.push_back(start());
    QProcess& crashed = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("\"Corvala\""), 20000);
    crashed.kill();
    QVERIFY(crashed.waitForFinished(20000));

    // The segment outlives the crash, with no process attached.
    const QStringList keyFiles = segmentKeyFiles();
    QCOMPARE(keyFiles.size(), 1);
    const key_t key = ::ftok(QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + keyFiles.constFirst()), 'Q');
    const int id = ::shmget(key, 0, 0400);
    QVERIFY(id != -1);
    struct shmid_ds state = {};
    QCOMPARE(::shmctl(id, IPC_STAT, &state), 0);
    QCOMPARE(state.shm_nattch, shmatt_t(0));

    QFile::remove(logPath());
    m_processes.push_back(start());
    QProcess& next = *m_processes.back();
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("\"Corvala\""), 20000);
    QCOMPARE(next.state(), QProcess::Running);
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

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"
