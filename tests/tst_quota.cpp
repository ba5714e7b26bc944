// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quota.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr qint64 Day = Quota::WindowSeconds;
constexpr qint64 Start = 1800000000;

QString iniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
}

// The INI file as another program (or an earlier release) left it.
void writeIni(const QByteArray& general)
{
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + general);
}

} // namespace

class TestQuota : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void holdsForAnyWindow();
    void readsEarlierCounters_data();
    void readsEarlierCounters();
    void damagedCountersStartAFreshWindow_data();
    void damagedCountersStartAFreshWindow();
    void crashKeepsTheCount();
    void refusedRequestCostsNothing();
    void otherWritersAreSeenAtOnce();
    void recordReplacedIsReadAgain();
    void damagedRecordIsRewrittenOnce();

private:
    std::unique_ptr<Quota> quota();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    qint64 m_now = Start;
};

void TestQuota::init()
{
    m_now = Start;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QSettings(iniPath(), QSettings::IniFormat).clear();
    m_settings = std::make_unique<Settings>();
}

void TestQuota::cleanup()
{
    // Counts held in memory are shared by every instance of the process: written out first.
    m_settings->save();
    m_settings.reset();
    QFile::remove(iniPath());
}

std::unique_ptr<Quota> TestQuota::quota()
{
    return std::make_unique<Quota>(
        m_settings.get(), m_dir->filePath(QStringLiteral("sent-requests")), [this] { return m_now; });
}

// 200 requests just before the end of a fixed window and as many just after it would be 400 in a
// minute: the limit holds for every 86,400 seconds, whenever they start.
void TestQuota::holdsForAnyWindow()
{
    const std::unique_ptr<Quota> q = quota();
    QCOMPARE(q->left(), 200);
    QVERIFY(q->take());
    m_now = Start + Day - 30;
    for (int i = 0; i < 199; ++i) {
        QVERIFY(q->take());
    }
    QVERIFY(!q->take());
    QCOMPARE(q->left(), 0);
    // Said to the user: when the first request leaves the window.
    QCOMPARE(q->nextFreeAt(), Start + Day);

    // The first request leaves the window: one more, and only one.
    m_now = Start + Day;
    QCOMPARE(q->nextFreeAt(), Start + Day);
    QCOMPARE(q->left(), 1);
    QVERIFY(q->take());
    QVERIFY(!q->take());
    m_now = Start + 2 * Day - 31;
    QVERIFY(!q->take());
    QCOMPARE(q->nextFreeAt(), Start + 2 * Day - 30);
    m_now = Start + 2 * Day - 30;
    QCOMPARE(q->left(), 199);

    // Another instance (a restart) sees the same record.
    m_now = Start + Day + 1;
    QCOMPARE(quota()->left(), 0);
    // The counters of earlier releases say what is left too.
    QCOMPARE(m_settings->queriesLeft(), 0u);
}

void TestQuota::readsEarlierCounters_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<int>("left");
    const QByteArray start = QByteArray::number(Start - 3600);
    QTest::newRow("within the window") << "r1=" + start + "\nr2=57\n" << 57;
    QTest::newRow("none left") << "r1=" + start + "\nr2=0\n" << 0;
    QTest::newRow("window over") << "r1=" + QByteArray::number(Start - Day) + "\nr2=0\n" << 200;
    QTest::newRow("start ahead of the clock") << "r1=" + QByteArray::number(Start + 60) + "\nr2=0\n" << 200;
    QTest::newRow("never used") << QByteArray() << 200;
}

// A file of an earlier release keeps its meaning: r2 requests left in the day from r1.
void TestQuota::readsEarlierCounters()
{
    QFETCH(QByteArray, general);
    QFETCH(int, left);
    m_settings.reset();
    writeIni(general);
    m_settings = std::make_unique<Settings>();
    const std::unique_ptr<Quota> q = quota();
    QCOMPARE(q->left(), left);
    QCOMPARE(q->take(), left > 0);
    QCOMPARE(q->left(), std::max(0, left - 1));
}

void TestQuota::damagedCountersStartAFreshWindow_data()
{
    QTest::addColumn<QByteArray>("general");
    const QByteArray start = "r1=" + QByteArray::number(Start - 3600) + "\n";
    QTest::newRow("count not a number") << start + "r2=abc\n";
    QTest::newRow("count overflows") << start + "r2=99999999999999999999\n";
    QTest::newRow("count above the limit") << start + "r2=201\n";
    QTest::newRow("largest count") << start + "r2=4294967295\n";
    QTest::newRow("negative count") << start + "r2=-1\n";
    QTest::newRow("start not a number") << QByteArray("r1=yesterday\nr2=0\n");
}

// A damaged counter neither blocks shortening for the rest of the day nor switches the limit off.
void TestQuota::damagedCountersStartAFreshWindow()
{
    QFETCH(QByteArray, general);
    m_settings.reset();
    writeIni(general);
    m_settings = std::make_unique<Settings>();
    const std::unique_ptr<Quota> q = quota();
    {
        const LogCapture log;
        QCOMPARE(q->left(), 200);
        QVERIFY(LogCapture::contains(QStringLiteral("Quota counters unreadable or out of range")));
    }
    for (int i = 0; i < 200; ++i) {
        QVERIFY(q->take());
    }
    QVERIFY(!q->take());
    QCOMPARE(m_settings->queriesLeft(), 0u);
}

// A request in flight when the process is killed was counted before it left.
void TestQuota::crashKeepsTheCount()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--take-and-die"), m_dir->filePath(QStringLiteral("sent-requests"))});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    m_settings.reset();
    m_settings = std::make_unique<Settings>();
    m_now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(quota()->left(), 197);
}

// A request the client refuses before sending it costs nothing.
void TestQuota::refusedRequestCostsNothing()
{
    const std::unique_ptr<Quota> q = quota();
    QVERIFY(q->take());
    QVERIFY(q->take());
    q->giveBack();
    QCOMPARE(q->left(), 199);
    QCOMPARE(quota()->left(), 199);
    QCOMPARE(m_settings->queriesLeft(), 199u);
}

// Each look at the quota sees what another instance sent, or another program wrote, since the last
// look, also right after this instance's own request.
void TestQuota::otherWritersAreSeenAtOnce()
{
    const std::unique_ptr<Quota> first = quota();
    const std::unique_ptr<Quota> second = quota();
    QCOMPARE(first->left(), 200);
    QCOMPARE(second->left(), 200);
    QVERIFY(first->take());
    QCOMPARE(second->left(), 199);
    QVERIFY(second->take());
    QCOMPARE(first->left(), 198);
    QVERIFY(first->take());
    QVERIFY(first->take());
    QCOMPARE(second->left(), 196);
    QCOMPARE(first->left(), 196);
}

// Another instance cuts the record back into a new file, here of the very same size: the next look
// reads it.
void TestQuota::recordReplacedIsReadAgain()
{
    const std::unique_ptr<Quota> q = quota();
    m_now = Start - Day;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(q->take());
    }
    m_now = Start;
    QCOMPARE(q->left(), 200);
    QSaveFile cut(m_dir->filePath(QStringLiteral("sent-requests")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write((QByteArray::number(Start) + '\n').repeated(3));
    QVERIFY(cut.commit());
    QCOMPARE(q->left(), 197);
}

namespace {

int damageWarnings = 0;
QtMessageHandler earlierHandler = nullptr;

void countDamageWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("Unreadable lines in the record of sent requests"))) {
        ++damageWarnings;
    }
    earlierHandler(type, context, message);
}

} // namespace

// A record damaged by another program, its last line cut without its end: it is rewritten from the
// times that could be read, said once, and the next request is not appended behind the cut line,
// where it would be lost.
void TestQuota::damagedRecordIsRewrittenOnce()
{
    const QString path = m_dir->filePath(QStringLiteral("sent-requests"));
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray::number(Start - 10) + "\nnot a time\n" + QByteArray::number(Start - 5) + "\n1800");
    damaged.close();

    damageWarnings = 0;
    earlierHandler = qInstallMessageHandler(countDamageWarnings);
    const std::unique_ptr<Quota> q = quota();
    QCOMPARE(q->left(), 198);
    QVERIFY(q->take());
    QCOMPARE(q->left(), 197);
    QCOMPARE(quota()->left(), 197);
    qInstallMessageHandler(earlierHandler);
    QCOMPARE(damageWarnings, 1);

    QFile record(path);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll(),
             QByteArray::number(Start - 10) + '\n' + QByteArray::number(Start - 5) + '\n' + QByteArray::number(Start)
                 + '\n');
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    if (argc == 3 && qstrcmp(argv[1], "--take-and-die") == 0) {
        // Three requests sent, none over: the process dies before any count is made durable.
        // Its settings' debug lines would only clutter the parent's output.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        Settings settings;
        Quota quota(&settings, QString::fromLocal8Bit(argv[2]), &QDateTime::currentSecsSinceEpoch);
        for (int i = 0; i < 3; ++i) {
            if (!quota.take()) {
                return 1;
            }
        }
        std::raise(SIGKILL);
        return 1;
    }
    TestQuota test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quota.moc"
