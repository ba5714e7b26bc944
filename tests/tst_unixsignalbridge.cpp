// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnixSignalBridge.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestUnixSignalBridge : public QObject
{
    Q_OBJECT

private slots:
    void namesTheSender();
    void reason_data();
    void reason();
};

// The session bus library of the keyring ends the process with a SIGTERM of its own when the bus
// goes away; another process's SIGTERM is a request to quit. The bridge tells them apart.
void TestUnixSignalBridge::namesTheSender()
{
    UnixSignalBridge bridge;
    QVERIFY(bridge.isInstalled());
    QSignalSpy requested(&bridge, &UnixSignalBridge::terminationRequested);

    std::raise(SIGTERM);
    QVERIFY(requested.wait());
    QCOMPARE(requested.takeFirst().at(0).toInt(), SIGTERM);
    QCOMPARE(bridge.lastSenderPid(), QCoreApplication::applicationPid());

    QProcess killer;
    killer.start(QStringLiteral("/bin/kill"),
                 {QStringLiteral("-INT"), QString::number(QCoreApplication::applicationPid())});
    QVERIFY(killer.waitForStarted());
    const qint64 killerPid = killer.processId();
    QVERIFY(killer.waitForFinished());
    QCOMPARE(killer.exitCode(), 0);
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.takeFirst().at(0).toInt(), SIGINT);
    QCOMPARE(bridge.lastSenderPid(), killerPid);
}

void TestUnixSignalBridge::reason_data()
{
    QTest::addColumn<qint64>("sender");
    QTest::addColumn<bool>("busGone");
    QTest::addColumn<QString>("text");
    QTest::newRow("bus gone") << qint64(100) << true << "The session bus has gone away: Corvala ends.";
    QTest::newRow("own signal, bus still there")
        << qint64(100) << false << "Ending on the signal 15 (Terminated) that Corvala sent itself.";
    QTest::newRow("other process") << qint64(4242) << false
                                   << "Ending on the signal 15 (Terminated) from process 4242.";
    // Only its own signal says anything of the bus.
    QTest::newRow("other process, no bus")
        << qint64(4242) << true << "Ending on the signal 15 (Terminated) from process 4242.";
    QTest::newRow("sender unknown") << qint64(0) << false << "Ending on the signal 15 (Terminated).";
}

void TestUnixSignalBridge::reason()
{
    QFETCH(qint64, sender);
    QFETCH(bool, busGone);
    QFETCH(QString, text);
    QCOMPARE(UnixSignalBridge::reason(SIGTERM, sender, 100, busGone), text);
}

QTEST_GUILESS_MAIN(TestUnixSignalBridge)
#include "tst_unixsignalbridge.moc"
