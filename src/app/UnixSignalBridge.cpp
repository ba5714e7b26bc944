// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnixSignalBridge.h"

#include <QDBusConnection>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries SIGTERM and SIGINT from a signal handler into the Qt event loop. The handler writes a
// fixed-size record to one end of a socket pair, a notifier wakes the loop at the other end, and
// onReadable() turns the record into terminationRequested. The pair is global because a signal
// handler is given no object, so one bridge at a time can own it. Two static helpers probe the
// session bus and word the cause for the log.
int g_pipe[2] = {-1, -1};

// What the handler passes to the event loop: one write, well under the size written at once.
struct Report
{
    int signalNumber;
    pid_t sender;
};

void onUnixSignal(int signalNumber, siginfo_t* info, void*)
{
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const Report report{signalNumber, info ? info->si_pid : 0};
    // This end does not block: with a full buffer the write fails and the report is dropped, where
    // a blocking write would hang the interrupted thread inside the handler.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &report, sizeof(report));
    errno = savedErrno;
}

bool installHandler(int signalNumber)
{
    struct sigaction action = {};
    action.sa_sigaction = onUnixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    return sigaction(signalNumber, &action, nullptr) == 0;
}

} // namespace

UnixSignalBridge::UnixSignalBridge(QObject* parent)
    : QObject(parent)
{
    // A second bridge stops here, before socketpair() could overwrite the descriptors in use, and
    // stays without a notifier.
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning() << "Failed to create the signal pipe";
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalBridge::onReadable);
    if (!installHandler(SIGTERM) || !installHandler(SIGINT)) {
        qWarning() << "Failed to install the termination handlers";
    }
}

UnixSignalBridge::~UnixSignalBridge()
{
    if (!m_notifier) {
        return;
    }
    // The handlers go before the descriptors, or a late signal would write to a closed or reused
    // one.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

bool UnixSignalBridge::isInstalled() const
{
    return m_notifier != nullptr;
}

void UnixSignalBridge::onReadable()
{
    Report report = {};
    if (::read(g_pipe[1], &report, sizeof(report)) == sizeof(report)) {
        // Stored before the signal is emitted, so that a slot can ask lastSenderPid() about this
        // very report.
        m_lastSender = report.sender;
        emit terminationRequested(report.signalNumber);
    }
}

bool UnixSignalBridge::sessionBusAnswers()
{
    // Only a bus the session named is asked: looking one up otherwise could start one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    const QString name = QStringLiteral("corvala-bus-probe");
    const bool connected = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name).isConnected();
    // The connection stays registered under its name until removed; the next probe would get the
    // old one back instead of trying the bus.
    QDBusConnection::disconnectFromBus(name);
    return connected;
}

QString UnixSignalBridge::reason(int signalNumber, qint64 senderPid, qint64 ownPid, bool sessionBusGone)
{
    if (senderPid == ownPid && sessionBusGone) {
        return QStringLiteral("The session bus has gone away: Corvala ends.");
    }
    const QString name = QString::fromLocal8Bit(strsignal(signalNumber));
    if (senderPid == ownPid) {
        return QStringLiteral("Ending on the signal %1 (%2) that Corvala sent itself.").arg(signalNumber).arg(name);
    }
    if (senderPid > 0) {
        return QStringLiteral("Ending on the signal %1 (%2) from process %3.")
            .arg(signalNumber)
            .arg(name)
            .arg(senderPid);
    }
    return QStringLiteral("Ending on the signal %1 (%2).").arg(signalNumber).arg(name);
}
