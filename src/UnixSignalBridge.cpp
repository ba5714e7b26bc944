/*
 * Carries SIGTERM and SIGINT from the signal handler into the Qt event loop. The handler writes
 * the signal number as one byte to g_pipe[0]; the notifier on g_pipe[1] then runs onReadable(),
 * which emits terminationRequested(). The process has one such pair, so one bridge at a time can
 * own it.
 */
#include "UnixSignalBridge.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onUnixSignal(int signalNumber)
{
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const auto byte = static_cast<char>(signalNumber);
    // This end does not block, so a full buffer drops the byte instead of hanging the interrupted
    // code.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

bool installHandler(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = onUnixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(signalNumber, &action, nullptr) == 0;
}

} // namespace

UnixSignalBridge::UnixSignalBridge(QObject* parent)
    : QObject(parent)
{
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
    // A bridge that got no pair must not close the one another bridge is using.
    if (!m_notifier) {
        return;
    }
    // Default handling returns before the descriptors close, so a late signal cannot write to a
    // closed or reused one.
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
    char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1) {
        emit terminationRequested(byte);
    }
}
