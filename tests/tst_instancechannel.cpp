// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(InstanceChannel::Request)
Q_DECLARE_METATYPE(InstanceChannel::Outcome)
Q_DECLARE_METATYPE(InstanceChannel::Answer)

namespace {
const QString Key = QStringLiteral("ChannelTest");
}

// The protocol between a later start and the running instance, over a real socket in the
// temporary XDG_RUNTIME_DIR of tests/isolated.
class TestInstanceChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requestIsAnsweredOnceTaken_data();
    void requestIsAnsweredOnceTaken();
    void requestWaitsForTheHandler();
    void withoutInstanceNothingIsRunning();
    void hostilePeersAreCutOff_data();
    void hostilePeersAreCutOff();
    void unknownRequestIsRefusedNotActedOn();
    void manyIdlePeersAreBounded();
    void silentPeersLeaveRoomForAStart();
    void answerMayComeLater();
    void folderAtTheSocketPathIsSaid();
    void askReadsWhatOtherInstancesAnswer_data();
    void askReadsWhatOtherInstancesAnswer();

private:
    // Sends `request` from another thread, as a later start does, while this one serves it.
    static InstanceChannel::Answer askServed(InstanceChannel::Request request, std::chrono::milliseconds timeout = 10s);
    // A channel whose handler records each request and answers `outcome`.
    std::unique_ptr<InstanceChannel> listeningChannel(InstanceChannel::Outcome outcome
                                                      = InstanceChannel::Outcome::Done);
    // A raw peer already connected to the channel's socket.
    static std::unique_ptr<QLocalSocket> connectPeer();

    QList<InstanceChannel::Request> m_handled;
};

void TestInstanceChannel::init()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    m_handled.clear();
}

void TestInstanceChannel::cleanup()
{
    QLocalServer::removeServer(InstanceChannel::socketPath(Key));
}

InstanceChannel::Answer TestInstanceChannel::askServed(InstanceChannel::Request request,
                                                       std::chrono::milliseconds timeout)
{
    auto answer
        = std::async(std::launch::async, [request, timeout] { return InstanceChannel::ask(Key, request, timeout); });
    const bool ready = QTest::qWaitFor([&answer] { return answer.wait_for(0s) == std::future_status::ready; },
                                       int((timeout + 5s).count() * 1000));
    if (!ready) {
        qWarning() << "The request got no result";
    }
    return answer.get();
}

std::unique_ptr<InstanceChannel> TestInstanceChannel::listeningChannel(InstanceChannel::Outcome outcome)
{
    auto channel = std::make_unique<InstanceChannel>(Key, nullptr);
    if (!channel->listen()) {
        return nullptr;
    }
    channel->setHandler([this, outcome](InstanceChannel::Request request, const auto& answer) {
        m_handled.append(request);
        answer(outcome);
    });
    return channel;
}

std::unique_ptr<QLocalSocket> TestInstanceChannel::connectPeer()
{
    auto peer = std::make_unique<QLocalSocket>();
    peer->connectToServer(InstanceChannel::socketPath(Key));
    peer->waitForConnected(5000);
    return peer;
}

void TestInstanceChannel::requestIsAnsweredOnceTaken_data()
{
    using Request = InstanceChannel::Request;
    using Outcome = InstanceChannel::Outcome;
    using Answer = InstanceChannel::Answer;
    QTest::addColumn<Request>("request");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("note");
    QTest::newRow("show") << Request::Show << Outcome::Done << Answer::Done
                          << "A second start asked to show the window";
    QTest::newRow("history") << Request::History << Outcome::Done << Answer::Done
                             << "A second start asked to show the history";
    QTest::newRow("settings") << Request::Settings << Outcome::Done << Answer::Done
                              << "A second start asked to show the settings";
    QTest::newRow("shorten") << Request::Shorten << Outcome::Done << Answer::Done
                             << "A second start asked to shorten the clipboard";
    QTest::newRow("restore") << Request::Restore << Outcome::Done << Answer::Done
                             << "A second start asked to restore the original link";
    QTest::newRow("nothing to restore") << Request::Restore << Outcome::NothingToDo << Answer::NothingToDo
                                        << "A second start asked to restore the original link";
    QTest::newRow("window failed") << Request::History << Outcome::Failed << Answer::Failed
                                   << "A second start asked to show the history";
}

void TestInstanceChannel::requestIsAnsweredOnceTaken()
{
    QFETCH(InstanceChannel::Request, request);
    QFETCH(InstanceChannel::Outcome, outcome);
    QFETCH(InstanceChannel::Answer, answer);
    QFETCH(QString, note);
    const auto channel = listeningChannel(outcome);
    QVERIFY(channel);
    QTest::ignoreMessage(QtInfoMsg, note.toUtf8().constData());
    QCOMPARE(askServed(request), answer);
    QCOMPARE(m_handled, QList<InstanceChannel::Request>{request});

    // The plain start's request, sent without waiting, is taken the same way.
    if (request == InstanceChannel::Request::Show) {
        QTest::ignoreMessage(QtInfoMsg, note.toUtf8().constData());
        QVERIFY(InstanceChannel::askToShow(Key));
        QTRY_COMPARE(m_handled.size(), 2);
        QCOMPARE(m_handled.constLast(), InstanceChannel::Request::Show);
    }
}

void TestInstanceChannel::requestWaitsForTheHandler()
{
    InstanceChannel channel(Key, nullptr);
    QVERIFY(channel.listen());
    const auto peer = connectPeer();
    QCOMPARE(peer->state(), QLocalSocket::ConnectedState);
    peer->write("shorten\n");
    QVERIFY(peer->waitForBytesWritten(5000));
    // The connection is waiting in the listening socket: the channel sees it now, with no one to
    // act on it yet.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(peer->state(), QLocalSocket::ConnectedState);

    channel.setHandler([this](InstanceChannel::Request request, const auto& answer) {
        m_handled.append(request);
        answer(InstanceChannel::Outcome::Done);
    });
    QTRY_VERIFY(peer->canReadLine());
    QCOMPARE(peer->readLine(), QByteArray("ok\n"));
    QCOMPARE(m_handled, QList<InstanceChannel::Request>{InstanceChannel::Request::Shorten});
}

void TestInstanceChannel::withoutInstanceNothingIsRunning()
{
    QCOMPARE(InstanceChannel::ask(Key, InstanceChannel::Request::Shorten), InstanceChannel::Answer::NotRunning);
    QVERIFY(!InstanceChannel::askToShow(Key));

    // The socket file of an instance that crashed: nobody listens behind it.
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(Key));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd != -1);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QFile::decodeName(path)));
    QCOMPARE(InstanceChannel::ask(Key, InstanceChannel::Request::Restore), InstanceChannel::Answer::NotRunning);

    // The next instance takes the place over.
    const auto channel = listeningChannel();
    QVERIFY(channel);
    QTest::ignoreMessage(QtInfoMsg, "A second start asked to show the history");
    QCOMPARE(askServed(InstanceChannel::Request::History), InstanceChannel::Answer::Done);
}

void TestInstanceChannel::hostilePeersAreCutOff_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("half a request") << QByteArray("shor");
    QTest::newRow("a flood without a line end") << QByteArray(1 << 20, 'x');
    QTest::newRow("a line longer than any request") << QByteArray(100, 'x') + "\nshow\n";
    QTest::newRow("a known request behind padding") << QByteArray(40, ' ') + "show\n";
}

void TestInstanceChannel::hostilePeersAreCutOff()
{
    QFETCH(QByteArray, sent);
    const auto channel = listeningChannel();
    QVERIFY(channel);
    channel->setIdleTimeout(300ms);
    const auto peer = connectPeer();
    QCOMPARE(peer->state(), QLocalSocket::ConnectedState);
    peer->write(sent);
    // Closed by the channel, without an answer and without an action.
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QLocalSocket::UnconnectedState, 5000);
    QVERIFY(!peer->readAll().contains('\n'));
    QVERIFY(m_handled.isEmpty());

    // The channel serves the next start as before.
    QTest::ignoreMessage(QtInfoMsg, "A second start asked to shorten the clipboard");
    QCOMPARE(askServed(InstanceChannel::Request::Shorten), InstanceChannel::Answer::Done);
    QCOMPARE(m_handled, QList<InstanceChannel::Request>{InstanceChannel::Request::Shorten});
}

void TestInstanceChannel::unknownRequestIsRefusedNotActedOn()
{
    const auto channel = listeningChannel();
    QVERIFY(channel);
    const auto peer = connectPeer();
    // A request of a later version, then more the channel must not read as a second request.
    peer->write("paste\nshorten\n");
    QTRY_VERIFY(peer->canReadLine());
    QCOMPARE(peer->readLine(), QByteArray("unknown\n"));
    QTRY_COMPARE(peer->state(), QLocalSocket::UnconnectedState);
    QVERIFY(m_handled.isEmpty());
}

void TestInstanceChannel::manyIdlePeersAreBounded()
{
    const auto channel = listeningChannel();
    QVERIFY(channel);
    channel->setIdleTimeout(1s);
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 20; ++i) {
        peers.push_back(connectPeer());
    }
    const auto open = [&peers] {
        int count = 0;
        for (const auto& peer : peers) {
            count += peer->state() == QLocalSocket::ConnectedState ? 1 : 0;
        }
        return count;
    };
    // Most are refused at once; the rest go at the idle time limit.
    QTRY_VERIFY_WITH_TIMEOUT(open() <= 8, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 10000);
    QTest::ignoreMessage(QtInfoMsg, "A second start asked to restore the original link");
    QCOMPARE(askServed(InstanceChannel::Request::Restore), InstanceChannel::Answer::Done);
}

// Peers of the same user that connect and say nothing, as many as are served at once, do not keep
// a later start out until they time out.
void TestInstanceChannel::silentPeersLeaveRoomForAStart()
{
    const auto channel = listeningChannel();
    QVERIFY(channel);
    channel->setIdleTimeout(60s);
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 8; ++i) {
        peers.push_back(connectPeer());
        QCOMPARE(peers.back()->state(), QLocalSocket::ConnectedState);
    }
    QTest::ignoreMessage(QtInfoMsg, "Too many connections for second starts; the longest silent one was closed");
    QTest::ignoreMessage(QtInfoMsg, "A second start asked to show the history");
    QCOMPARE(askServed(InstanceChannel::Request::History, 5s), InstanceChannel::Answer::Done);
    QCOMPARE(m_handled, QList<InstanceChannel::Request>{InstanceChannel::Request::History});
}

// A shortening is answered once it is over: the peer waits, and learns why nothing was done.
void TestInstanceChannel::answerMayComeLater()
{
    InstanceChannel channel(Key, nullptr);
    QVERIFY(channel.listen());
    std::function<void(InstanceChannel::Outcome)> later;
    channel.setHandler([&later](InstanceChannel::Request, std::function<void(InstanceChannel::Outcome)> answer) {
        later = std::move(answer);
    });
    QTest::ignoreMessage(QtInfoMsg, "A second start asked to shorten the clipboard");
    auto answer = std::async(std::launch::async,
                             [] { return InstanceChannel::ask(Key, InstanceChannel::Request::Shorten, 10s); });
    QTRY_VERIFY(later);
    QCOMPARE(answer.wait_for(0s), std::future_status::timeout);
    later(InstanceChannel::Outcome::AlreadyShort);
    QVERIFY(QTest::qWaitFor([&answer] { return answer.wait_for(0s) == std::future_status::ready; }, 10000));
    QCOMPARE(answer.get(), InstanceChannel::Answer::AlreadyShort);
}

// A folder planted where the socket goes: every start says the path cannot be used, not that no
// Corvala runs.
void TestInstanceChannel::folderAtTheSocketPathIsSaid()
{
    const QString path = InstanceChannel::socketPath(Key);
    QVERIFY(QDir().mkdir(path));
    InstanceChannel channel(Key, nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot listen for a second start")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Corvala cannot be reached: its socket")));
    QVERIFY(!channel.listen());
    QCOMPARE(InstanceChannel::ask(Key, InstanceChannel::Request::Show), InstanceChannel::Answer::Unusable);
    QVERIFY(InstanceChannel::socketProblem(Key).contains(path));
    QVERIFY(QDir().rmdir(path));
    QVERIFY(InstanceChannel::socketProblem(Key).isEmpty());
    QCOMPARE(InstanceChannel::ask(Key, InstanceChannel::Request::Show), InstanceChannel::Answer::NotRunning);
}

void TestInstanceChannel::askReadsWhatOtherInstancesAnswer_data()
{
    using Request = InstanceChannel::Request;
    using Answer = InstanceChannel::Answer;
    QTest::addColumn<QByteArray>("reply"); // "-": the peer says nothing and keeps the connection
    QTest::addColumn<Request>("request");
    QTest::addColumn<Answer>("answer");
    // Earlier versions read "show" and close; every other request they drop the same way.
    QTest::newRow("earlier version, show") << QByteArray() << Request::Show << Answer::Done;
    QTest::newRow("earlier version, shorten") << QByteArray() << Request::Shorten << Answer::NotUnderstood;
    QTest::newRow("later version") << QByteArray("unknown\n") << Request::History << Answer::NotUnderstood;
    QTest::newRow("hung instance") << QByteArray("-") << Request::Shorten << Answer::NoAnswer;
    QTest::newRow("answer without a line end") << QByteArray("ok") << Request::Restore << Answer::NotUnderstood;
    QTest::newRow("a flood") << QByteArray(1 << 20, 'o') << Request::Restore << Answer::NotUnderstood;
}

void TestInstanceChannel::askReadsWhatOtherInstancesAnswer()
{
    QFETCH(QByteArray, reply);
    QFETCH(InstanceChannel::Request, request);
    QFETCH(InstanceChannel::Answer, answer);
    QLocalServer other;
    QVERIFY(other.listen(InstanceChannel::socketPath(Key)));
    QList<QByteArray> received;
    connect(&other, &QLocalServer::newConnection, &other, [&] {
        QLocalSocket* socket = other.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [&, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            received.append(socket->readLine());
            if (reply != "-") {
                socket->write(reply);
                socket->disconnectFromServer();
            }
        });
    });
    QCOMPARE(askServed(request, 1s), answer);
    QCOMPARE(received.size(), 1);
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
