// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkWatch.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Set in main() before any thread starts: the test runs in a network of its own, whose loopback
// it may bring up and down without touching the machine's.
bool g_ownNetwork = false;
QString g_whyNot;

bool setLoopbackUp(bool up)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool done = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (done) {
        request.ifr_flags = short(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
        done = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

class TestNetworkWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void answerIsKeptUntilTheKernelReports_data();
    void answerIsKeptUntilTheKernelReports();
};

void TestNetworkWatch::init()
{
    if (!g_ownNetwork) {
        QSKIP(qPrintable(QStringLiteral("No network namespace of its own: ") + g_whyNot));
    }
}

void TestNetworkWatch::answerIsKeptUntilTheKernelReports_data()
{
    QTest::addColumn<bool>("up");
    QTest::newRow("link comes up") << true;
    QTest::newRow("link goes down") << false;
}

void TestNetworkWatch::answerIsKeptUntilTheKernelReports()
{
    QFETCH(bool, up);
    QVERIFY(setLoopbackUp(!up));
    int looks = 0;
    bool answer = !up;
    NetworkWatch watch([&looks, &answer] {
        ++looks;
        return answer;
    });
    QVERIFY(watch.watching());
    QSignalSpy changed(&watch, &NetworkWatch::changed);

    // Asked at every copy, looked at once.
    QCOMPARE(watch.usable(), !up);
    QCOMPARE(watch.usable(), !up);
    QCOMPARE(looks, 1);
    // The world changes without a report: the kept answer stands.
    answer = up;
    QCOMPARE(watch.usable(), !up);
    QCOMPARE(looks, 1);

    QVERIFY(setLoopbackUp(up));
    QVERIFY(changed.wait());
    QCOMPARE(watch.usable(), up);
    QCOMPARE(watch.usable(), up);
    QCOMPARE(looks, 2);
}

int main(int argc, char** argv)
{
    // Alone in a user and a network namespace: possible only while the process has one thread.
    g_ownNetwork = ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
    if (!g_ownNetwork) {
        g_whyNot = QString::fromLocal8Bit(std::strerror(errno));
    }
    QCoreApplication app(argc, argv);
    TestNetworkWatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_networkwatch.moc"
