/*
 * Passes one fixed line from a second start to the running instance over a local socket, whose
 * path both sides derive from the key. The running instance listens, and its slot turns a matching
 * line into showRequested, then ends the connection. The second start connects with plain system
 * calls, writes the line and closes without awaiting an answer.
 */
#include "InstanceChannel.h"

#include "InstanceGuard.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
}

InstanceChannel::InstanceChannel(const QString& key, QObject* parent)
    : QObject(parent)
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

bool InstanceChannel::listen()
{
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path)) {
        qWarning() << "Cannot listen for a second start" << m_path << m_server.errorString();
        return false;
    }
    return true;
}

bool InstanceChannel::askToShow(const QString& key)
{
    const QByteArray path = QFile::encodeName(socketPath(key));
    sockaddr_un address{};
    // An equal length is refused too, which leaves room for the terminating zero: where sun_path
    // has 108 bytes, a path of 107 passes and one of 108 does not.
    if (path.size() >= int(sizeof(address.sun_path))) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        return false;
    }
    // True means the system took all five bytes, not that the window was shown; a partial write
    // counts as failure.
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
        && ::write(fd, ShowRequest.constData(), size_t(ShowRequest.size())) == ShowRequest.size();
    ::close(fd);
    return sent;
}

void InstanceChannel::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The line may arrive in pieces: with only "sho" there, this returns and the next
            // readyRead looks again.
            if (!socket->canReadLine()) {
                // Anything longer than the one request is not from a second start.
                if (socket->bytesAvailable() > ShowRequest.size()) {
                    socket->abort();
                }
                return;
            }
            if (socket->readLine(ShowRequest.size() + 1) == ShowRequest) {
                qInfo() << "A second start asked to show the window";
                emit showRequested();
            }
            socket->disconnectFromServer();
        });
    }
}
