// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardComposer.h"
#include "CardSink.h"
#include "FreedesktopNotifications.h"
#include "NotificationRouter.h"
#include "Settings.h"
#include "ShorteningError.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <optional>

// Runs on a private session bus of its own (dbus-run-session with a configuration that starts no
// service), where the test stands in for the desktop's notification server.
namespace {

using namespace std::chrono_literals;

// The bus name and the interface are spelled alike but play different parts: start() and cleanup()
// claim and release the name, while signals carry the interface.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// Qt keeps the connection under this name, so settle() and cleanup() can pick up the one opened in
// init() without asking the server object for it.
const QString ServerConnection = QStringLiteral("stand-in-server");
// The line expected in a success notification when the server has no buttons.
const QString Undo = QStringLiteral("To undo, choose “Restore original link” in Corvala's tray menu.");

// A notification server as the Desktop Notifications protocol describes it; it records every call.
class StandInServer : public QDBusVirtualObject
{
public:
    // GetCapabilities is answered with the value held at that moment, so a test that wants another
    // kind of server assigns this before connectClient().
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
    // Methods it takes and never answers.
    QStringList silentOn;
    // Answers the Inhibited property with this value where set.
    std::optional<bool> inhibited;
    // Holds the raw messages, also those left unanswered through silentOn, so a test can count
    // attempts as well as read their arguments with readNotify().
    QList<QDBusMessage> notifyCalls;

    explicit StandInServer(const QDBusConnection& connection)
        : m_connection(connection)
    { }

    // The object goes up before the name: a client that reacts to the name appearing finds
    // something there to answer it. If the object cannot be registered, the name is not claimed.
    bool start() { return m_connection.registerVirtualObject(Path, this) && m_connection.registerService(Service); }

    void emitSignal(const QString& name, const QVariantList& arguments) { emitFrom(m_connection, name, arguments); }

    // Takes the connection as an argument so that a test can send the very same signal from a peer
    // that does not own the service name.
    static void emitFrom(QDBusConnection connection, const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, name);
        signal.setArguments(arguments);
        connection.send(signal);
    }

    // Stores the value before announcing it, so that a later Get gives the same answer as the
    // signal.
    void setInhibited(bool value)
    {
        inhibited = value;
        QDBusMessage signal = QDBusMessage::createSignal(
            Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        // The three arguments of PropertiesChanged: the interface, the changed properties with
        // their new values, and the names of properties changed without a value, of which there
        // are none.
        signal << Interface << QVariantMap{{QStringLiteral("Inhibited"), value}} << QStringList();
        m_connection.send(signal);
    }

    QString introspect(const QString&) const override { return QString(); }

    // Returning true tells QtDBus that the message is dealt with, so it sends no error reply of
    // its own. That is what lets the server stay silent on a method.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        // Comes before the check of silentOn, so that a call without an answer is recorded too.
        if (message.member() == QLatin1String("Notify")) {
            notifyCalls.append(message);
        }
        // Handled but without a reply: the caller's call stays open until its own time limit ends
        // it.
        if (silentOn.contains(message.member())) {
            return true;
        }
        if (message.member() == QLatin1String("GetCapabilities")) {
            m_connection.send(message.createReply(capabilities));
        } else if (message.member() == QLatin1String("Notify")) {
            // The protocol has a replacement keep its id. The first Notify names 0 and gets 41; a
            // second naming 41 gets 41 again and m_lastId stays as it is; the next one naming 0
            // gets 42.
            const uint replaces = message.arguments().value(1).toUInt();
            m_connection.send(message.createReply(replaces != 0 ? replaces : ++m_lastId));
        } else if (message.member() == QLatin1String("Get") && inhibited) {
            // Get must return a D-Bus variant, hence the QDBusVariant inside the QVariant; a plain
            // bool would go out with another signature. The name of the property asked for is not
            // looked at.
            m_connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*inhibited))));
        } else {
            // A Get also ends here while inhibited is unset, so by default the server acts as one
            // without that property.
            m_connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }

    // The id of the newest notification, for signals about it; 40 as long as no Notify has been
    // answered.
    uint lastId() const { return m_lastId; }

private:
    QDBusConnection m_connection;
    // Raised before use, so the first id is 41. Ids stay clear of 0, which in a Notify call means
    // that nothing is replaced.
    uint m_lastId = 40;
};

// Corvala's cards, as the router hands them on.
class RecordingCards : public CardSink
{
public:
    using CardSink::CardSink;
    QList<Notification> shown;
    bool sendNotification(const Notification& notification) override
    {
        shown.append(notification);
        return true;
    }
};

// The fields stand in the order of Notify's arguments, and readNotify() fills them by position:
// change the order in both or in neither.
struct NotifyCall
{
    QString appName;
    uint replacesId;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// An argument that is missing reads as an empty or zero value, so a short call fails in a test's
// comparison instead of ending the program.
NotifyCall readNotify(const QDBusMessage& message)
{
    const QVariantList a = message.arguments();
    // The hints are a D-Bus map and arrive as a QDBusArgument still to be unpacked, which is why
    // they need qdbus_cast where the others convert directly.
    return {a.value(0).toString(),
            a.value(1).toUInt(),
            a.value(2).toString(),
            a.value(3).toString(),
            a.value(4).toString(),
            a.value(5).toStringList(),
            qdbus_cast<QVariantMap>(a.value(6)),
            a.value(7).toInt()};
}

// The angle brackets in the detail and the ampersand in the link show whether the text was
// escaped: a server with markup must get “&lt;yet&gt;” and “&amp;c=2”, one without must get both
// as written here. The remedy is what gives the notification its action.
ShorteningError setupError()
{
    ShorteningError error;
    error.kind = ShorteningError::Kind::Setup;
    error.remedy = ShorteningError::Remedy::ChooseService;
    error.detail = QStringLiteral("No server address is configured <yet>");
    error.link = QStringLiteral("https://example.com/a?b=1&c=2");
    return error;
}

} // namespace

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void callsForEachEvent_data();
    void callsForEachEvent();
    void actionRoundTrip_data();
    void actionRoundTrip();
    void replacesItsPreviousNotification();
    void serverWithoutActionsOrMarkup();
    void serverThatNeverAnswers_data();
    void serverThatNeverAnswers();
    void signalsFromAnotherNameAreIgnored();
    void cardsWithoutServerOrByChoice_data();
    void cardsWithoutServerOrByChoice();
    void quietDesktopHoldsCards_data();
    void quietDesktopHoldsCards();

private:
    // Makes the chain CardComposer → router → desktop client on the private bus.
    void startClient(std::chrono::milliseconds timeout = FreedesktopNotifications::DefaultAnswerTimeout);
    // Starts the stand-in server and the chain, and waits until the client has found the server.
    bool connectClient();
    // Every message the server sent before now has reached the client once this returns.
    static void settle();

    // Declared so that what is pointed to comes before what points to it: the router gets plain
    // pointers to the settings, client and cards, and the composer to the settings and router.
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FreedesktopNotifications> m_desktop;
    std::unique_ptr<RecordingCards> m_cards;
    std::unique_ptr<NotificationRouter> m_router;
    std::unique_ptr<CardComposer> m_composer;
    // Read through the router's full-screen check each time it is called, so a case can change it
    // while the chain is running.
    bool m_fullScreen = false;
};

void TestDesktopNotifications::initTestCase()
{
    setApplicationIdentity();
    // When this fails, Qt Test skips the test functions, so a run without a bus ends with this one
    // message instead of a time-out in each case.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "Needs a private session bus: run under dbus-run-session");
}

void TestDesktopNotifications::init()
{
    // A connection of its own, as the real server is another peer on the bus.
    const QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, ServerConnection);
    QVERIFY(serverBus.isConnected());
    m_server = std::make_unique<StandInServer>(serverBus);
    m_settings = std::make_unique<Settings>();
    // Set on every start because some cases choose another style.
    m_settings->setNotificationsEnabled(true);
    m_settings->setNotificationStyle(Settings::desktopNotificationStyle());
    // A case that fails halfway would otherwise leave the screen full for the next one, as one
    // test object serves them all.
    m_fullScreen = false;
}

void TestDesktopNotifications::cleanup()
{
    // From the user to the used: the composer points to the router, and the router to the cards
    // and the client. Qt Test calls cleanup() after a failed case too, so the chain may be only
    // partly built here; resetting an empty pointer does nothing.
    m_composer.reset();
    m_router.reset();
    m_cards.reset();
    m_desktop.reset();
    // Finds the connection that init() opened under this name; no new one is made.
    QDBusConnection serverBus(ServerConnection);
    serverBus.unregisterService(Service);
    serverBus.unregisterObject(Path);
    m_server.reset();
    // A connection closes once its name is dropped and no handle is left. The server, which holds
    // one, is therefore gone by now, and the next init() can open a new connection under the same
    // name.
    QDBusConnection::disconnectFromBus(ServerConnection);
    m_settings.reset();
}

// False when the server cannot be registered or when the client has not reported it within the
// five seconds a spy waits by default.
bool TestDesktopNotifications::connectClient()
{
    if (!m_server->start()) {
        return false;
    }
    startClient();
    // Making the spy after the client misses nothing: the server's answers, on which the signal
    // depends, are handled only once wait() runs the event loop.
    QSignalSpy available(m_desktop.get(), &DesktopNotifications::availableChanged);
    return available.wait();
}

void TestDesktopNotifications::startClient(std::chrono::milliseconds timeout)
{
    // The client uses the process's shared session connection and the server one of its own, so
    // calls and signals really cross the bus between two peers.
    m_desktop = std::make_unique<FreedesktopNotifications>(QDBusConnection::sessionBus(), timeout);
    m_cards = std::make_unique<RecordingCards>();
    m_router = std::make_unique<NotificationRouter>(m_settings.get(), m_desktop.get(), m_cards.get());
    // Hands over a question, not a value: the router gets the state of the moment whenever it
    // asks.
    m_router->setFullScreenCheck([this] { return m_fullScreen; });
    m_composer = std::make_unique<CardComposer>(m_settings.get(), nullptr);
    m_composer->setSender(m_router.get());
}

// Use it before checking the effect of a signal, or that a signal had none. A QVERIFY in here
// returns only from this function: the case is marked as failed but its caller goes on.
void TestDesktopNotifications::settle()
{
    // The bus handles each peer's messages in order: once it has answered the server's call, it
    // has routed what the server sent before, which reaches the client before this answer.
    QDBusConnection server(ServerConnection);
    // GetId is answered by the bus itself and needs no other service; only the arrival of the
    // answer matters, not what it says.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("GetId"));
    QDBusPendingCallWatcher serverWatcher(server.asyncCall(call));
    QSignalSpy serverAnswered(&serverWatcher, &QDBusPendingCallWatcher::finished);
    QVERIFY(serverAnswered.wait());
    // The second question goes out on the client's connection, so its answer lines up behind the
    // signals already routed there. Waiting for it runs the event loop, which delivers them.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
    QVERIFY(answered.wait());
}

void TestDesktopNotifications::callsForEachEvent_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");
    // The protocol's levels: 0 is low, 1 normal and 2 critical.
    QTest::addColumn<int>("urgency");

    // The list of actions is flat, with keys and labels taking turns: here one button with the key
    // “action” and the label “Undo”. The ampersand must be escaped in the address as well as in
    // the visible text.
    QTest::newRow("success") << "success"
                             << "Link shortened"
                             << "Your link has been shortened successfully\n"
                                "<a href=\"https://s.test/a&amp;b\">https://s.test/a&amp;b</a>"
                             << QStringList{"action", "Undo"} << 0;
    // “default” is the key a server sends for a click on the notification itself, “action” the one
    // for the button. An error offers its remedy under both, so the label appears twice.
    QTest::newRow("error with a remedy")
        << "setup error"
        << "Shortening error"
        << "No server address is configured &lt;yet&gt;\n"
           "<a href=\"https://example.com/a?b=1&amp;c=2\">https://example.com/a?b=1&amp;c=2</a>"
        << QStringList{"default", "Choose service", "action", "Choose service"} << 2;
    QTest::newRow("error without a remedy") << "plain error"
                                            << "Settings not saved"
                                            << "Corvala cannot save its settings: disk full" << QStringList{} << 1;
}

void TestDesktopNotifications::callsForEachEvent()
{
    QFETCH(QString, event);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(QStringList, actions);
    QFETCH(int, urgency);
    QVERIFY(connectClient());
    QVERIFY(m_desktop->isAvailable());

    // The server records the call only while the event loop runs, so the calls are looked at after
    // this signal has come.
    QSignalSpy shown(m_desktop.get(), &DesktopNotifications::shown);
    if (event == QLatin1String("success")) {
        m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/a&b")), [] {});
    } else if (event == QLatin1String("setup error")) {
        m_composer->notifyShorteningError(setupError(), [] {});
    } else {
        m_composer->notifySettingsNotSaved(QStringLiteral("disk full"));
    }
    QVERIFY(shown.wait());
    QCOMPARE(m_server->notifyCalls.size(), 1);
    const NotifyCall call = readNotify(m_server->notifyCalls.first());
    QCOMPARE(call.appName, QStringLiteral("Corvala"));
    // Zero asks for a new notification: none was shown before in this case.
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.icon, QStringLiteral("corvala"));
    QCOMPARE(call.summary, summary);
    QCOMPARE(call.body, body);
    QCOMPARE(call.actions, actions);
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("net.corvala.Corvala"));
    // The protocol wants the urgency as a byte. The next comparison alone would also pass for a
    // plain int, so the type is checked on its own.
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).userType(), int(QMetaType::UChar));
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), urgency);
    // Leaves it to the server how long the notification stays.
    QCOMPARE(call.timeout, -1);
    // An event comes out in one place: what the desktop has shown is not shown as a card as well.
    QVERIFY(m_cards->shown.isEmpty());
}

// A click on the server's button or on the notification runs what the card's button runs, once.
void TestDesktopNotifications::actionRoundTrip_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("key");
    // How often the callback handed to the composer runs, although the server reports the action
    // twice.
    QTest::addColumn<int>("runs");
    QTest::newRow("undo") << "success"
                          << "action" << 1;
    // Only the button undoes: a click by chance on the notification does not.
    QTest::newRow("click on a success") << "success"
                                        << "default" << 0;
    QTest::newRow("choose service") << "setup error"
                                    << "action" << 1;
    QTest::newRow("click on an error") << "setup error"
                                       << "default" << 1;
    QTest::newRow("unknown key") << "setup error"
                                 << "other" << 0;
}

void TestDesktopNotifications::actionRoundTrip()
{
    QFETCH(QString, event);
    QFETCH(QString, key);
    QFETCH(int, runs);
    QVERIFY(connectClient());
    // Counts runs, not just whether there was one, so that a second run shows up.
    int ran = 0;
    QSignalSpy shown(m_desktop.get(), &DesktopNotifications::shown);
    if (event == QLatin1String("success")) {
        m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/x")), [&ran] { ++ran; });
    } else {
        m_composer->notifyShorteningError(setupError(), [&ran] { ++ran; });
    }
    QVERIFY(shown.wait());

    QSignalSpy invoked(m_desktop.get(), &DesktopNotifications::actionInvoked);
    // As servers do: the action, then the closing of the notification it was on; said twice, it
    // still runs once.
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {m_server->lastId(), key});
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {m_server->lastId(), key});
    // Reason 2 means dismissed by the user. Id and reason must both be unsigned to give the signal
    // its proper signature; a plain 2 would go out as a signed int.
    m_server->emitSignal(QStringLiteral("NotificationClosed"), {m_server->lastId(), 2u});
    settle();
    // Two in each row, even for the unknown key: the client passes on what it hears, and what runs
    // is decided after that. For “undo”, two signals thus lead to one run.
    QCOMPARE(invoked.count(), 2);
    QCOMPARE(ran, runs);
}

void TestDesktopNotifications::replacesItsPreviousNotification()
{
    QVERIFY(connectClient());
    QSignalSpy shown(m_desktop.get(), &DesktopNotifications::shown);
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/1")), [] {});
    QVERIFY(shown.wait());
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/2")), [] {});
    // Waits for a further signal; the one already received does not count.
    QVERIFY(shown.wait());
    QCOMPARE(m_server->notifyCalls.size(), 2);
    // The first notification got 41, so the second must name 41. The server keeps that id for it,
    // so lastId() still gives the number to compare with.
    QCOMPARE(readNotify(m_server->notifyCalls.at(1)).replacesId, m_server->lastId());

    // Once the user closed it, the next one is new.
    m_server->emitSignal(QStringLiteral("NotificationClosed"), {m_server->lastId(), 2u});
    // Without this the closing could still be under way when the next link is announced, and that
    // would name the closed notification.
    settle();
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/3")), [] {});
    QVERIFY(shown.wait());
    QCOMPARE(readNotify(m_server->notifyCalls.at(2)).replacesId, 0u);
}

// No buttons: the text says where the action is; no markup: the text goes as it is.
void TestDesktopNotifications::serverWithoutActionsOrMarkup()
{
    // Must come before connectClient(), as the client asks for the capabilities while connecting.
    m_server->capabilities = QStringList{QStringLiteral("body")};
    QVERIFY(connectClient());
    QVERIFY(!m_desktop->hasActions());
    QSignalSpy shown(m_desktop.get(), &DesktopNotifications::shown);
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/a&b")), [] {});
    QVERIFY(shown.wait());
    m_composer->notifyShorteningError(setupError(), [] {});
    QVERIFY(shown.wait());

    const NotifyCall success = readNotify(m_server->notifyCalls.at(0));
    QCOMPARE(success.actions, QStringList());
    // The hint stands between the message and the link, and the ampersand stays unescaped since
    // this server would show “&amp;” literally.
    QCOMPARE(success.body,
             QStringLiteral("Your link has been shortened successfully\n%1\nhttps://s.test/a&b").arg(Undo));
    const NotifyCall error = readNotify(m_server->notifyCalls.at(1));
    QCOMPARE(error.actions, QStringList());
    // An error's hint names the window where its remedy is found, not the tray menu.
    QCOMPARE(error.body,
             QStringLiteral("No server address is configured <yet>\nOpen Corvala's window to choose the service.\n"
                            "https://example.com/a?b=1&c=2"));
}

// A server that owns the name but never answers delays nothing: the card shows once the short
// time for an answer is over, and later messages go to the cards at once.
void TestDesktopNotifications::serverThatNeverAnswers_data()
{
    QTest::addColumn<QString>("silentOn");
    // Here the client never gets as far as reporting the server available.
    QTest::newRow("capabilities") << "GetCapabilities";
    // Here the server is found first and then given up, because it leaves a notification
    // unanswered.
    QTest::newRow("notifications") << "Notify";
}

void TestDesktopNotifications::serverThatNeverAnswers()
{
    QFETCH(QString, silentOn);
    m_server->silentOn = QStringList{silentOn};
    QVERIFY(m_server->start());
    LogCapture log;
    // Far below the five seconds QTRY_COMPARE waits, so the time for an answer runs out well
    // within the check.
    startClient(300ms);
    // With silence on the capabilities there is nothing to wait for: the events below are then
    // sent while that question is still open, and must become cards all the same.
    if (silentOn == QLatin1String("Notify")) {
        QSignalSpy available(m_desktop.get(), &DesktopNotifications::availableChanged);
        QVERIFY(available.wait());
    }

    m_composer->notifyShorteningError(setupError(), [] {});
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/1")), [] {});
    // Both events were sent before the client gave up; neither may be lost, and the cards must
    // keep their order.
    QTRY_COMPARE(m_cards->shown.size(), 2);
    QCOMPARE(m_cards->shown.at(0).title, QStringLiteral("Shortening error"));
    QCOMPARE(m_cards->shown.at(1).link, QStringLiteral("https://s.test/1"));
    QVERIFY(!m_desktop->isAvailable());

    // How many attempts were made by now is left open; what counts is that the next event adds
    // none.
    const int asked = m_server->notifyCalls.size();
    m_composer->notifySettingsNotSaved(QStringLiteral("disk full"));
    // Compared without a wait: the card must have been handed on before the call above returned.
    QCOMPARE(m_cards->shown.size(), 3);
    QCOMPARE(m_server->notifyCalls.size(), asked);
}

void TestDesktopNotifications::signalsFromAnotherNameAreIgnored()
{
    QVERIFY(connectClient());
    int ran = 0;
    QSignalSpy shown(m_desktop.get(), &DesktopNotifications::shown);
    m_composer->notifyShorteningError(setupError(), [&ran] { ++ran; });
    QVERIFY(shown.wait());

    // A third peer on the bus, which does not own the notification service's name.
    QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
    QVERIFY(intruder.isConnected());
    StandInServer::emitFrom(intruder, QStringLiteral("ActionInvoked"), {m_server->lastId(), QStringLiteral("action")});
    StandInServer::emitFrom(intruder, QStringLiteral("NotificationClosed"), {m_server->lastId(), 2u});
    // The same message setInhibited() builds, so that only its sender differs.
    QDBusMessage inhibit = QDBusMessage::createSignal(
        Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    inhibit << Interface << QVariantMap{{QStringLiteral("Inhibited"), true}} << QStringList();
    intruder.send(inhibit);
    // Routed before the server's own signals below, which are heard.
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {m_server->lastId() + 1, QStringLiteral("action")});
    settle();
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    // Neither signal may run the action: one had the right id and key but the wrong sender, the
    // other the right sender but the id 42, which was not handed out.
    QCOMPARE(ran, 0);
    QVERIFY(!m_desktop->isInhibited());

    // The notification is still the server's: its replacement names it, and its action works.
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {m_server->lastId(), QStringLiteral("action")});
    settle();
    QCOMPARE(ran, 1);
}

void TestDesktopNotifications::cardsWithoutServerOrByChoice_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("style");
    // The desktop is chosen but nobody owns the service name, so the cards must step in.
    QTest::newRow("no server") << false << Settings::desktopNotificationStyle();
    QTest::newRow("cards chosen") << true << Settings::cardNotificationStyle();
}

void TestDesktopNotifications::cardsWithoutServerOrByChoice()
{
    QFETCH(bool, server);
    QFETCH(QString, style);
    m_settings->setNotificationStyle(style);
    if (server) {
        QVERIFY(m_server->start());
    }
    startClient();
    QSignalSpy available(m_desktop.get(), &DesktopNotifications::availableChanged);
    if (server) {
        // Only a server gives the client something to report; without one this wait would just
        // time out.
        QVERIFY(available.wait());
    }
    int ran = 0;
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/1")), [&ran] { ++ran; });
    QCOMPARE(m_cards->shown.size(), 1);
    // Presses the card's button by hand, which shows that the callback given to the composer came
    // through the router with the card.
    m_cards->shown.first().action();
    QCOMPARE(ran, 1);
    settle();
    QCOMPARE(m_server->notifyCalls.size(), 0);
}

// While the desktop is quiet, an error card waits for the quiet to end and a success card is left out.
void TestDesktopNotifications::quietDesktopHoldsCards_data()
{
    // Each row has one reason for quiet: the server's Inhibited property, or the full-screen check
    // given to the router.
    QTest::addColumn<bool>("inhibited");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("do not disturb") << true << false;
    QTest::newRow("full-screen window") << false << true;
}

void TestDesktopNotifications::quietDesktopHoldsCards()
{
    QFETCH(bool, inhibited);
    QFETCH(bool, fullScreen);
    // With cards chosen the desktop shows nothing itself, yet its do-not-disturb state must still
    // hold the cards back.
    m_settings->setNotificationStyle(Settings::cardNotificationStyle());
    m_server->inhibited = inhibited;
    m_fullScreen = fullScreen;
    QVERIFY(m_server->start());
    startClient();
    if (inhibited) {
        // The client learns the state only after asking the server, so events sent before this
        // signal would count as sent in a time without quiet. In the other row false is no change,
        // and no signal is expected.
        QSignalSpy inhibitedChanged(m_desktop.get(), &DesktopNotifications::inhibitedChanged);
        QVERIFY(inhibitedChanged.wait());
    }

    m_composer->notifyShorteningError(setupError(), [] {});
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/1")), [] {});
    QVERIFY(m_cards->shown.isEmpty());

    if (inhibited) {
        m_server->setInhibited(false);
    } else {
        // Nothing announces this change, so the router has to find it out by itself within the
        // time QTRY_COMPARE allows.
        m_fullScreen = false;
    }
    // One card, not two: the error was kept, and the success sent after it was dropped, not
    // delayed.
    QTRY_COMPARE(m_cards->shown.size(), 1);
    QCOMPARE(m_cards->shown.first().title, QStringLiteral("Shortening error"));
    // Once quiet is over, cards show at once.
    m_composer->notifyClipboardShortened(QUrl(QStringLiteral("https://s.test/2")), [] {});
    QCOMPARE(m_cards->shown.size(), 2);
}

// A core application is enough, since the cards are recorded and not drawn; no display is needed.
QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
