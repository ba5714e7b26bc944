// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include "InstanceGuard.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray ShowRequest = QByteArrayLiteral("show\n");
// Connections served at once; more can only come from a peer that is not a later start.
constexpr int MaxConnections = 8;
constexpr int MaxRefusalNotes = 20;

struct RequestName
{
    InstanceChannel::Request request;
    const char* line;
    // What the running instance logs; fixed words, never what the peer sent.
    const char* note;
};

const RequestName RequestNames[] = {
    {InstanceChannel::Request::Show, "show\n", "A second start asked to show the window"},
    {InstanceChannel::Request::History, "history\n", "A second start asked to show the history"},
    {InstanceChannel::Request::Settings, "settings\n", "A second start asked to show the settings"},
    {InstanceChannel::Request::Shorten, "shorten\n", "A second start asked to shorten the clipboard"},
    {InstanceChannel::Request::Restore, "restore\n", "A second start asked to restore the original link"},
};

const char* const DoneAnswer = "ok\n";
const char* const NothingToDoAnswer = "nothing\n";
const char* const FailedAnswer = "failed\n";
const char* const UnknownAnswer = "unknown\n";

struct AnswerName
{
    InstanceChannel::Outcome outcome;
    InstanceChannel::Answer answer;
    const char* line;
};

// Failed is also what any outcome this table misses says.
const AnswerName AnswerNames[] = {
    {InstanceChannel::Outcome::Done, InstanceChannel::Answer::Done, DoneAnswer},
    {InstanceChannel::Outcome::NothingToDo, InstanceChannel::Answer::NothingToDo, NothingToDoAnswer},
    {InstanceChannel::Outcome::Failed, InstanceChannel::Answer::Failed, FailedAnswer},
    {InstanceChannel::Outcome::NoLink, InstanceChannel::Answer::NoLink, "nolink\n"},
    {InstanceChannel::Outcome::AlreadyShort, InstanceChannel::Answer::AlreadyShort, "short\n"},
    {InstanceChannel::Outcome::Busy, InstanceChannel::Answer::Busy, "busy\n"},
    {InstanceChannel::Outcome::Secret, InstanceChannel::Answer::Secret, "secret\n"},
};

std::optional<RequestName> findRequest(const QByteArray& line)
{
    for (const RequestName& name : RequestNames) {
        if (line == name.line) {
            return name;
        }
    }
    return std::nullopt;
}

QByteArray requestLine(InstanceChannel::Request request)
{
    for (const RequestName& name : RequestNames) {
        if (name.request == request) {
            return name.line;
        }
    }
    return QByteArray();
}

const char* answerLine(InstanceChannel::Outcome outcome)
{
    for (const AnswerName& name : AnswerNames) {
        if (name.outcome == outcome) {
            return name.line;
        }
    }
    return FailedAnswer;
}

// False when the path does not fit in a socket address.
bool socketAddress(const QString& key, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(key));
    if (path.size() >= int(sizeof(address.sun_path))) {
        return false;
    }
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& key, QObject* parent)
    : QObject(parent)
    , m_key(key)
    , m_path(socketPath(key))
{
    // The socket file is the user's alone (0600), whatever the umask.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceChannel::onNewConnection);
}

QString InstanceChannel::socketPath(const QString& key)
{
    // Beside the lock, in the folder the guard has checked is the user's alone.
    return QDir(InstanceGuard::folder()).filePath(key + QStringLiteral(".socket"));
}

QString InstanceChannel::socketProblem(const QString& key)
{
    const QString path = socketPath(key);
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0
        || (S_ISSOCK(info.st_mode) && info.st_uid == ::getuid())) {
        return QString();
    }
    return QStringLiteral("Corvala cannot be reached: its socket %1 must be a socket of yours, not a folder, a link "
                          "or another user's file.")
        .arg(path);
}

bool InstanceChannel::listen()
{
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path)) {
        qWarning() << "Cannot listen for a second start" << m_path << m_server.errorString();
        const QString problem = socketProblem(m_key);
        if (!problem.isEmpty()) {
            qWarning().noquote() << problem;
        }
        return false;
    }
    return true;
}

void InstanceChannel::setHandler(Handler handler)
{
    m_handler = std::move(handler);
    // Those that connected while the instance was starting.
    onNewConnection();
}

void InstanceChannel::setIdleTimeout(std::chrono::milliseconds timeout)
{
    m_idleTimeout = timeout;
}

bool InstanceChannel::askToShow(const QString& key)
{
    sockaddr_un address{};
    if (!socketAddress(key, address)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        return false;
    }
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
        && ::write(fd, ShowRequest.constData(), size_t(ShowRequest.size())) == ShowRequest.size();
    ::close(fd);
    return sent;
}

InstanceChannel::Answer InstanceChannel::ask(const QString& key, Request request, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    sockaddr_un address{};
    if (!socketAddress(key, address)) {
        return Answer::NotRunning;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        return Answer::NoAnswer;
    }
    // An instance that hangs with a full backlog must not hang this start too: the send timeout
    // bounds the connect as well.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timeval limit{};
    limit.tv_sec = seconds.count();
    limit.tv_usec = suseconds_t(std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds).count());
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        if (!socketProblem(key).isEmpty()) {
            return Answer::Unusable;
        }
        // No socket file, or one left by an instance that has gone.
        return error == ENOENT || error == ECONNREFUSED ? Answer::NotRunning : Answer::NoAnswer;
    }
    const QByteArray line = requestLine(request);
    if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
        ::close(fd);
        return Answer::NoAnswer;
    }

    QByteArray reply;
    char buffer[MaxLineLength];
    bool timedOut = false;
    while (!reply.contains('\n') && reply.size() < MaxLineLength) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(remaining.count()));
        if (ready == -1 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t received = ::recv(fd, buffer, size_t(MaxLineLength - reply.size()), 0);
        if (received == -1 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        reply.append(buffer, int(received));
    }
    ::close(fd);

    if (timedOut) {
        return Answer::NoAnswer;
    }
    if (reply.isEmpty()) {
        // Earlier versions act on "show" and close without a word; any other request they drop.
        return request == Request::Show ? Answer::Done : Answer::NotUnderstood;
    }
    for (const AnswerName& name : AnswerNames) {
        if (reply == name.line) {
            return name.answer;
        }
    }
    return Answer::NotUnderstood;
}

void InstanceChannel::onNewConnection()
{
    if (!m_handler) {
        return;
    }
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The server is the parent of its sockets until they are deleted.
        if (m_server.findChildren<QLocalSocket*>(QString(), Qt::FindDirectChildrenOnly).size() > MaxConnections) {
            // A later start writes its request at once: the peer silent the longest makes room,
            // so peers that say nothing cannot keep every later start out until they time out.
            m_silent.removeAll(nullptr);
            if (m_silent.isEmpty()) {
                noteRefusal("Too many connections for second starts; one was refused");
                socket->abort();
                socket->deleteLater();
                continue;
            }
            noteRefusal("Too many connections for second starts; the longest silent one was closed");
            const QPointer<QLocalSocket> oldest = m_silent.takeFirst();
            oldest->abort();
            // Not counted any more while its deletion waits for the event loop.
            oldest->setParent(nullptr);
            oldest->deleteLater();
        }
        serve(socket);
    }
}

void InstanceChannel::noteRefusal(const char* note)
{
    // A peer that keeps trying must not fill the log.
    ++m_refusals;
    if (m_refusals <= MaxRefusalNotes) {
        qInfo() << note;
    } else if (m_refusals == MaxRefusalNotes + 1) {
        qInfo() << "Further refused connections are not logged";
    }
}

void InstanceChannel::serve(QLocalSocket* socket)
{
    // Whatever a peer writes, at most one line is kept in memory.
    socket->setReadBufferSize(MaxLineLength);
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    // A peer that says nothing, or does not take its answer, is not left open.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, drop);
    deadline->start(m_idleTimeout);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // One request for each connection; whatever follows it is not read.
    const auto taken = std::make_shared<bool>(false);
    const auto read = [this, socket, deadline, drop, taken] {
        if (*taken) {
            return;
        }
        if (!socket->canReadLine()) {
            // Anything longer than a request is not from a later start.
            if (socket->bytesAvailable() >= MaxLineLength) {
                noteRefusal("A connection sent more than a request; it was closed");
                drop();
            }
            return;
        }
        // The handler may answer later, from the event loop: the peer waits for it meanwhile.
        *taken = true;
        m_silent.removeAll(socket);
        deadline->stop();
        const QPointer<QLocalSocket> alive(socket);
        const auto sent = std::make_shared<bool>(false);
        const auto answer = [this, alive, deadline, sent](const char* line) {
            if (!alive || *sent) {
                return;
            }
            *sent = true;
            deadline->start(m_idleTimeout);
            alive->write(line);
            alive->disconnectFromServer();
        };
        const std::optional<RequestName> request = findRequest(socket->readLine(MaxLineLength + 1));
        if (!request) {
            noteRefusal("A second start sent a request this version does not know");
            answer(UnknownAnswer);
            return;
        }
        qInfo() << request->note;
        m_handler(request->request, [answer](Outcome outcome) { answer(answerLine(outcome)); });
    };
    m_silent.append(socket);
    connect(socket, &QLocalSocket::readyRead, this, read);
    // What arrived while the connection waited for the handler has been read already.
    if (socket->bytesAvailable() > 0) {
        QTimer::singleShot(0, socket, read);
    }
}
