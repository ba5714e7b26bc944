// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "PortalGlobalShortcut.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QtTest>

#include <memory>
#include <optional>

// Runs on a private session bus of its own (dbus-run-session with a configuration that starts no
// service), where the test stands in for the desktop portal.
namespace {

// Tests PortalGlobalShortcut against a FakePortal that sits on a second connection to the same
// bus, so calls, replies and signals travel through a real bus daemon. For each data row init()
// builds a new fake and a new application context; the test sets the fake's switches, usually puts
// it on the bus with start(), then calls startFollowing() to create the shortcut. After that the
// tests flip the setting and compare the shortcut's state with the calls the fake recorded. The
// fake answers from the test's own event loop, so nothing moves until a test waits; settle() is
// the wait used before checking that something did not happen.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString Unavailable = QStringLiteral(
    "On this desktop, bind the command “corvala --shorten” to a key in the system's keyboard settings.");

// Makes the form of a bus name that portal paths contain: the leading colon is dropped and dots
// become underscores, so ":1.42" gives "1_42".
QString pathElement(const QString& uniqueName)
{
    return uniqueName.mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// The portal as its interface description tells: methods answer with a Request path at once, and
// the outcome comes later as the Response signal of that Request. It records every call.
class FakePortal : public QDBusVirtualObject
{
public:
    enum class Order {
        ReplyFirst,
        // Catches a client that subscribes to the Request path only after reading the reply: by
        // then the signal has already passed.
        ResponseFirst,
        // Before version 0.9 the portal chose the Request's path itself; its Response waits for
        // sendLateResponses(), as it came after the user's answer.
        OwnRequestPath
    };

    // When false, the property read gets an error, as from a portal that lacks this interface. The
    // other methods would still be answered.
    bool offersShortcuts = true;
    Order order = Order::ReplyFirst;
    // Left unanswered until answerHeld().
    QString holdMethod;
    // The code in the Response to BindShortcuts: 0 is success, 1 cancelled by the user, 2 ended in
    // some other way. CreateSession is answered with 0 whatever this says.
    uint bindResponse = 0;
    // The shortcut ids the BindShortcuts answer lists as bound; by default what was asked.
    std::optional<QStringList> boundIds;
    // The call itself then gets an error reply, so there is no Request path and no Response signal
    // follows.
    bool bindFails = false;

    // Holds the method calls in order of arrival, including property reads, held calls and refused
    // ones.
    QList<QDBusMessage> calls;
    // Session paths on which the client called Close. A session ended by closeSessionFromDesktop()
    // is not added, which lets a test tell the two apart.
    QStringList closedSessions;

    explicit FakePortal(const QDBusConnection& connection)
        : m_connection(connection)
    { }

    // The object is registered before the name, so a client that sees the name appear can call at
    // once. SubPath is needed because Close is sent to a session path below PortalPath, not to
    // PortalPath itself.
    bool start()
    {
        return m_connection.registerVirtualObject(PortalPath, this, QDBusConnection::SubPath)
            && m_connection.registerService(PortalService);
    }

    // Matches on the method name alone, whatever the path or interface, and keeps the order of
    // arrival.
    QList<QDBusMessage> callsOf(const QString& member) const
    {
        QList<QDBusMessage> found;
        for (const QDBusMessage& call : calls) {
            if (call.member() == member) {
                found.append(call);
            }
        }
        return found;
    }

    // Empty until a CreateSession has been answered, then the path of the latest session; a second
    // session overwrites the first.
    QString sessionPath() const { return m_sessionPath; }
    int lateResponses() const { return m_late.size(); }

    // Clearing the list lets lateResponses() count from zero again, so a test can wait for exactly
    // one held response per method.
    void sendLateResponses()
    {
        for (const QDBusMessage& response : qAsConst(m_late)) {
            m_connection.send(response);
        }
        m_late.clear();
    }

    // Goes straight to answer(), past the holdMethod check in handleMessage(), so the call is not
    // held a second time although holdMethod is still set.
    void answerHeld()
    {
        const QDBusMessage held = m_held;
        m_held = QDBusMessage();
        answer(held);
    }

    void emitActivated(const QString& session, const QString& shortcutId)
    {
        emitActivatedFrom(m_connection, session, shortcutId);
    }

    // Takes the connection as an argument so that a test can send the same signal from a peer
    // other than the portal. The bus itself stamps the sender's name on each message, so the
    // receiver can tell them apart.
    static void emitActivatedFrom(QDBusConnection connection, const QString& session, const QString& shortcutId)
    {
        QDBusMessage signal = QDBusMessage::createSignal(PortalPath, ShortcutsInterface, QStringLiteral("Activated"));
        // The argument types set the signature, here "osta{sv}". A plain QString for the session
        // would be sent as "s" instead of "o" and no longer match the portal's signal.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << shortcutId << quint64(1234) << QVariantMap();
        connection.send(signal);
    }

    void closeSessionFromDesktop()
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(m_sessionPath, QStringLiteral("org.freedesktop.portal.Session"), "Closed");
        signal << QVariantMap();
        m_connection.send(signal);
    }

    QString introspect(const QString&) const override { return QString(); }

    // A virtual object gets the raw message and sends its own replies; returning true tells QtDBus
    // that the message is dealt with, even when the reply comes later or not at all.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        // Recorded before any branch below, so a test can wait for a call that is then held or
        // refused.
        calls.append(message);
        // A property read, whose first argument names the interface. The value goes inside a
        // QDBusVariant because the reply to Get has to have the signature "v".
        if (message.member() == QLatin1String("Get")) {
            if (offersShortcuts && message.arguments().value(0).toString() == ShortcutsInterface) {
                m_connection.send(message.createReply(QVariant::fromValue(QDBusVariant(2u))));
            } else {
                m_connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such")));
            }
            return true;
        }
        if (message.member() == QLatin1String("Close")) {
            closedSessions.append(message.path());
            m_connection.send(message.createReply());
            return true;
        }
        // Only one call can be held: another call of the same method would replace it. Recording
        // and holding happen in the same pass, so once callsOf() shows the call, answerHeld() has
        // it.
        if (message.member() == holdMethod) {
            m_held = message;
            return true;
        }
        answer(message);
        return true;
    }

private:
    // Answers the two methods that work through a Request; a call of another name gets no reply
    // here. The options map is the first argument of CreateSession but the fourth of
    // BindShortcuts, after the session, the shortcuts and the parent window.
    void answer(const QDBusMessage& call)
    {
        const QString sender = pathElement(call.service());
        QVariantMap options;
        QVariantMap results;
        if (call.member() == QLatin1String("CreateSession")) {
            options = qdbus_cast<QVariantMap>(call.arguments().value(0));
            // Built from the caller's name and its own token: ":1.42" with the token "abc" gives
            // "/org/freedesktop/portal/desktop/session/1_42/abc". The same caller gets a new path
            // only if it sends a new token.
            m_sessionPath = PortalPath + "/session/" + sender + '/' + options.value("session_handle_token").toString();
            results.insert(QStringLiteral("session_handle"), m_sessionPath);
            respond(call, options, 0, results);
        } else if (call.member() == QLatin1String("BindShortcuts")) {
            if (bindFails) {
                m_connection.send(call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Not now")));
                return;
            }
            options = qdbus_cast<QVariantMap>(call.arguments().value(3));
            const auto asked = qdbus_cast<QList<PortalShortcut>>(call.arguments().value(1));
            QList<PortalShortcut> bound;
            for (const PortalShortcut& shortcut : asked) {
                // With boundIds unset, whatever was asked is bound. With boundIds holding
                // "something-else" and "shorten-clipboard" asked, the list comes out empty while
                // the code can still be 0.
                if (!boundIds || boundIds->contains(shortcut.id)) {
                    bound.append({shortcut.id,
                                  {{"description", shortcut.properties.value("description")},
                                   {"trigger_description", "Ctrl+Alt+V"}}});
                }
            }
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
            respond(call, options, bindResponse, results);
        }
    }

    // Sends the reply with the Request path and the Response signal on that path, in the sequence
    // that order selects. Both use one connection, and the bus keeps the order of messages from
    // one peer, so the client receives them as sent here.
    void respond(const QDBusMessage& call, const QVariantMap& options, uint code, const QVariantMap& results)
    {
        QString request = PortalPath + "/request/" + pathElement(call.service()) + '/'
            + options.value(QStringLiteral("handle_token")).toString();
        // Gives ".../request/old/1", then ".../request/old/2". The client cannot work these out
        // from its token and has to take the path from the reply.
        if (order == Order::OwnRequestPath) {
            request = PortalPath + QStringLiteral("/request/old/%1").arg(++m_ownPaths);
        }
        QDBusMessage response
            = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), "Response");
        response << code << results;
        const QDBusMessage reply = call.createReply(QVariant::fromValue(QDBusObjectPath(request)));
        if (order == Order::ResponseFirst) {
            m_connection.send(response);
            m_connection.send(reply);
        } else if (order == Order::OwnRequestPath) {
            // The reply leaves at once, but the signal is kept back: sent now, it could pass
            // before the client has subscribed to the path it just learned.
            m_connection.send(reply);
            m_late.append(response);
        } else {
            m_connection.send(reply);
            m_connection.send(response);
        }
    }

    QDBusConnection m_connection;
    QDBusMessage m_held;
    QList<QDBusMessage> m_late;
    QString m_sessionPath;
    int m_ownPaths = 0;
};

} // namespace

// Lets Order be used as a test data column. The macro must stand at global scope, hence its place
// after the namespace.
Q_DECLARE_METATYPE(FakePortal::Order)

class TestPortalGlobalShortcut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bindsAndActivates_data();
    void bindsAndActivates();
    void ignoresActivationsNotForIt_data();
    void ignoresActivationsNotForIt();
    void releaseClosesTheSession();
    void releaseWhileAsking_data();
    void releaseWhileAsking();
    void refusalTurnsTheSettingOff_data();
    void refusalTurnsTheSettingOff();
    void withoutPortalSaysWhatToBind_data();
    void withoutPortalSaysWhatToBind();

private:
    // Every message sent before now by connection, and whatever the bus routed from it to the
    // application's connection, has reached the application's objects once this returns.
    static void settle(QDBusConnection sender);
    // A portal-held shortcut, the setting following it through the application context.
    void startFollowing(bool wanted);

    std::unique_ptr<FakePortal> m_portal;
    std::unique_ptr<AppContext> m_context;
    Settings* m_settings = nullptr;
    PortalGlobalShortcut* m_shortcut = nullptr;
};

void TestPortalGlobalShortcut::initTestCase()
{
    setApplicationIdentity();
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "Needs a private session bus: run under dbus-run-session");
    // Both types are needed to send the shortcut list and to read it back with qdbus_cast. The
    // fake and the shortcut share this process, so one registration serves both sides.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

// Runs before each data row. The fake is created but not yet on the bus, so a test can still set
// its switches or leave it out altogether.
void TestPortalGlobalShortcut::init()
{
    // A connection of its own, as the real portal is another peer on the bus.
    const QDBusConnection portalBus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    QVERIFY(portalBus.isConnected());
    m_portal = std::make_unique<FakePortal>(portalBus);
    m_context = std::make_unique<AppContext>(nullptr);
    m_settings = AppContextAccess::createSettingsFactory(m_context.get())->create(m_context.get());
    AppContextAccess::setSettings(m_context.get(), m_settings);
    // A row starts with the setting off whatever the row before left; startFollowing() then sets
    // the value the test wants.
    m_settings->setShortenHotkeyEnabled(false);
}

// The order matters. The context goes first, while the fake can still take its messages; the name
// and the object tree are withdrawn before the fake is deleted, so no call is routed to a dead
// object. The connection is dropped last, since connectToBus() would otherwise hand the old one to
// the next row under the same name.
void TestPortalGlobalShortcut::cleanup()
{
    m_shortcut = nullptr;
    m_context.reset();
    QDBusConnection portalBus(QStringLiteral("fake-portal"));
    portalBus.unregisterService(PortalService);
    portalBus.unregisterObject(PortalPath, QDBusConnection::UnregisterTree);
    m_portal.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
}

void TestPortalGlobalShortcut::settle(QDBusConnection sender)
{
    // The bus handles each peer's messages in order: once it has answered the sender, it has routed
    // what the sender sent before; the application's connection then gets it before the answer to
    // its own call, and QtDBus hands both on in that order.
    QVERIFY(sender.interface()->isServiceRegistered(PortalService).isValid());
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("GetId"));
    // Asked without blocking, because the wait below has to run the event loop for the queued
    // signals to reach their objects.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
    QVERIFY(answered.wait());
}

// The setting is written before anything follows it, so true stands for a setting already on at
// program start. Spies can be attached only after this returns, as the shortcut does not exist
// earlier.
void TestPortalGlobalShortcut::startFollowing(bool wanted)
{
    m_settings->setShortenHotkeyEnabled(wanted);
    m_shortcut = new PortalGlobalShortcut(QDBusConnection::sessionBus(), m_context.get());
    AppContextAccess::followHotkeySetting(m_context.get(), m_shortcut);
}

void TestPortalGlobalShortcut::bindsAndActivates_data()
{
    QTest::addColumn<FakePortal::Order>("order");
    QTest::newRow("response after the reply") << FakePortal::Order::ReplyFirst;
    QTest::newRow("response before the reply") << FakePortal::Order::ResponseFirst;
    QTest::newRow("request path of an older portal") << FakePortal::Order::OwnRequestPath;
}

// The setting on at start: the grab waits for the portal's version, then creates a session and binds
// the one shortcut in it; the key pressed reaches activated().
void TestPortalGlobalShortcut::bindsAndActivates()
{
    // Must be set before the first call arrives, since the fake reads it while building each
    // response.
    QFETCH(FakePortal::Order, order);
    m_portal->order = order;
    QVERIFY(m_portal->start());
    startFollowing(true);
    QSignalSpy activated(m_shortcut, &GlobalHotkey::activated);
    QSignalSpy failed(m_shortcut, &GlobalHotkey::failed);
    // The portal's answer cannot have been handled yet, as the event loop has not run since the
    // shortcut was made.
    QVERIFY(!m_shortcut->isSupported());
    if (order == FakePortal::Order::OwnRequestPath) {
        // The methods have to come in this order: BindShortcuts is called only once the session's
        // response has been released, so one response at a time is waiting.
        for (const char* method : {"CreateSession", "BindShortcuts"}) {
            QTRY_COMPARE(m_portal->lateResponses(), 1);
            QCOMPARE(m_portal->callsOf(QLatin1String(method)).size(), 1);
            // Once to have the reply handled, once more to have the bus listening on its path.
            settle(QDBusConnection(QStringLiteral("fake-portal")));
            settle(QDBusConnection(QStringLiteral("fake-portal")));
            m_portal->sendLateResponses();
        }
    }
    QTRY_VERIFY(m_shortcut->isActive());
    QVERIFY(m_shortcut->isSupported());
    QCOMPARE(m_shortcut->problem(), QString());
    QVERIFY(m_settings->shortenHotkeyEnabled());
    QCOMPARE(failed.count(), 0);

    // The name the bus gave the application's connection, which is the one the fake saw as the
    // caller.
    const QString sender = pathElement(QDBusConnection::sessionBus().baseService());
    const QList<QDBusMessage> creates = m_portal->callsOf(QStringLiteral("CreateSession"));
    QCOMPARE(creates.size(), 1);
    QCOMPARE(creates[0].interface(), ShortcutsInterface);
    QCOMPARE(creates[0].signature(), QStringLiteral("a{sv}"));
    const QVariantMap createOptions = qdbus_cast<QVariantMap>(creates[0].arguments().value(0));
    const QString requestToken = createOptions.value(QStringLiteral("handle_token")).toString();
    const QString sessionToken = createOptions.value(QStringLiteral("session_handle_token")).toString();
    // Tokens become elements of an object path, where only these characters are allowed; a hyphen
    // or an empty token would make the path invalid.
    const QRegularExpression element(QStringLiteral("^[A-Za-z0-9_]+$"));
    QVERIFY2(element.match(requestToken).hasMatch(), qPrintable(requestToken));
    QVERIFY2(element.match(sessionToken).hasMatch(), qPrintable(sessionToken));
    QVERIFY(requestToken != sessionToken);
    QCOMPARE(m_portal->sessionPath(), PortalPath + "/session/" + sender + '/' + sessionToken);

    const QList<QDBusMessage> binds = m_portal->callsOf(QStringLiteral("BindShortcuts"));
    QCOMPARE(binds.size(), 1);
    // In order: the session path, the list of shortcuts as id and properties, the parent window,
    // and the options.
    QCOMPARE(binds[0].signature(), QStringLiteral("oa(sa{sv})sa{sv}"));
    const QList<QVariant> arguments = binds[0].arguments();
    QCOMPARE(arguments[0].value<QDBusObjectPath>().path(), m_portal->sessionPath());
    const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(arguments[1]);
    QCOMPARE(shortcuts.size(), 1);
    QCOMPARE(shortcuts[0].id, QStringLiteral("shorten-clipboard"));
    QCOMPARE(shortcuts[0].properties.value("description").toString(),
             QStringLiteral("Shorten the link on the clipboard"));
    QCOMPARE(shortcuts[0].properties.value("preferred_trigger").toString(), QStringLiteral("CTRL+ALT+v"));
    QCOMPARE(arguments[2].toString(), QString());
    const QString bindToken = qdbus_cast<QVariantMap>(arguments[3]).value("handle_token").toString();
    QVERIFY(element.match(bindToken).hasMatch());
    // Two requests with one token would share a path, and the response to one could be taken for
    // the other's.
    QVERIFY(bindToken != requestToken);

    m_portal->emitActivated(m_portal->sessionPath(), QStringLiteral("shorten-clipboard"));
    QVERIFY(activated.wait());
    // A second press shows that the binding outlives the first activation.
    m_portal->emitActivated(m_portal->sessionPath(), QStringLiteral("shorten-clipboard"));
    QTRY_COMPARE(activated.count(), 2);
    QCOMPARE(m_portal->closedSessions, QStringList());
}

void TestPortalGlobalShortcut::ignoresActivationsNotForIt_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("shortcutId");
    QTest::addColumn<bool>("fromPortal");
    QTest::newRow("another session") << "/org/freedesktop/portal/desktop/session/1_2/other"
                                     << "shorten-clipboard" << true;
    // An empty session stands for the real one, whose path is known only after binding; the test
    // fills it in.
    QTest::newRow("another shortcut") << QString() << "open-window" << true;
    // Session and shortcut id are both right in this row, so only the sender can be the reason to
    // ignore the signal.
    QTest::newRow("another peer than the portal") << QString() << "shorten-clipboard" << false;
}

void TestPortalGlobalShortcut::ignoresActivationsNotForIt()
{
    QFETCH(QString, session);
    QFETCH(QString, shortcutId);
    QFETCH(bool, fromPortal);
    QVERIFY(m_portal->start());
    startFollowing(true);
    QSignalSpy activated(m_shortcut, &GlobalHotkey::activated);
    QTRY_VERIFY(m_shortcut->isActive());
    if (session.isEmpty()) {
        session = m_portal->sessionPath();
    }

    QDBusConnection intruder
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("another-peer"));
    QDBusConnection sender = fromPortal ? QDBusConnection(QStringLiteral("fake-portal")) : intruder;
    FakePortal::emitActivatedFrom(sender, session, shortcutId);
    // Without this, a count of zero could just mean that the signal was still on its way. The peer
    // also has to stay connected until it is done.
    settle(sender);
    QDBusConnection::disconnectFromBus(QStringLiteral("another-peer"));
    QCOMPARE(activated.count(), 0);
    // What is meant for it still arrives.
    m_portal->emitActivated(m_portal->sessionPath(), QStringLiteral("shorten-clipboard"));
    // Shows that the spy and the route to it work, so the zero above means ignored and not lost.
    QVERIFY(activated.wait());
}

// Turning the setting off closes the portal's session; the key does nothing more, and turning it on
// again asks for a new one.
void TestPortalGlobalShortcut::releaseClosesTheSession()
{
    QVERIFY(m_portal->start());
    startFollowing(true);
    QSignalSpy activated(m_shortcut, &GlobalHotkey::activated);
    QSignalSpy failed(m_shortcut, &GlobalHotkey::failed);
    QTRY_VERIFY(m_shortcut->isActive());
    const QString session = m_portal->sessionPath();

    m_settings->setShortenHotkeyEnabled(false);
    // Checked without waiting: the shortcut counts as inactive at once, while the Close call
    // reaches the portal only later.
    QVERIFY(!m_shortcut->isActive());
    QTRY_COMPARE(m_portal->closedSessions, QStringList{session});
    m_portal->emitActivated(session, QStringLiteral("shorten-clipboard"));
    settle(QDBusConnection(QStringLiteral("fake-portal")));
    QCOMPARE(activated.count(), 0);

    m_settings->setShortenHotkeyEnabled(true);
    QTRY_VERIFY(m_shortcut->isActive());
    // The fake builds the path from the caller and the token, so a different path proves that a
    // new session token was sent.
    QVERIFY(m_portal->sessionPath() != session);
    QCOMPARE(m_portal->callsOf(QStringLiteral("CreateSession")).size(), 2);
    QCOMPARE(failed.count(), 0);
    QVERIFY(m_settings->shortenHotkeyEnabled());
}

void TestPortalGlobalShortcut::releaseWhileAsking_data()
{
    QTest::addColumn<QString>("held");
    QTest::newRow("while the session is made") << "CreateSession";
    QTest::newRow("while the desktop asks the user") << "BindShortcuts";
}

// Turned off before the portal has answered: the session is closed whenever it exists, and the late
// answer binds nothing.
void TestPortalGlobalShortcut::releaseWhileAsking()
{
    QFETCH(QString, held);
    m_portal->holdMethod = held;
    QVERIFY(m_portal->start());
    startFollowing(true);
    QSignalSpy failed(m_shortcut, &GlobalHotkey::failed);
    // The call has to be in the fake's hands before the setting goes off; otherwise there would be
    // nothing for answerHeld() to answer.
    QTRY_COMPARE(m_portal->callsOf(held).size(), 1);

    m_settings->setShortenHotkeyEnabled(false);
    m_portal->answerHeld();
    // In the CreateSession row the session gets its path only with the late answer, so the Close
    // can come only after it. In the other row the session already exists when the setting goes
    // off.
    QTRY_COMPARE(m_portal->closedSessions.size(), 1);
    QCOMPARE(m_portal->closedSessions[0], m_portal->sessionPath());
    settle(QDBusConnection(QStringLiteral("fake-portal")));
    QVERIFY(!m_shortcut->isActive());
    // In the BindShortcuts row the one call is the held one, made before the release. In the
    // CreateSession row none may follow the late answer.
    QCOMPARE(m_portal->callsOf(QStringLiteral("BindShortcuts")).size(), held == "BindShortcuts" ? 1 : 0);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_shortcut->problem(), QString());
    QVERIFY(!m_settings->shortenHotkeyEnabled());
}

void TestPortalGlobalShortcut::refusalTurnsTheSettingOff_data()
{
    QTest::addColumn<uint>("response");
    QTest::addColumn<bool>("callFails");
    QTest::addColumn<bool>("listsOthersOnly");
    QTest::addColumn<bool>("closedByDesktop");
    QTest::addColumn<QString>("problem");
    const QString notConfirmed = QStringLiteral(
        "The shortcut was not confirmed. Turn it on to ask again, or bind the command “corvala --shorten” to a key "
        "in the system's keyboard settings.");
    const QString refused = QStringLiteral("The desktop refused the shortcut. Bind the command “corvala --shorten” to "
                                           "a key in the system's keyboard settings instead.");
    QTest::newRow("cancelled by the user") << 1u << false << false << false << notConfirmed;
    QTest::newRow("ended otherwise") << 2u << false << false << false << refused;
    // The portal reports success, but the list lacks the shortcut's id. That counts as not
    // confirmed, so code 0 alone is not enough.
    QTest::newRow("bound without it") << 0u << false << true << false << notConfirmed;
    QTest::newRow("call refused") << 0u << true << false << false << refused;
    QTest::newRow("session closed by the desktop")
        << 0u << false << false << true
        << QStringLiteral("The desktop withdrew the shortcut. Turn it on again, or bind the command “corvala "
                          "--shorten” to a key in the system's keyboard settings.");
}

// The row goes off and says why, naming the command to bind instead; the portal's session does not
// stay behind.
void TestPortalGlobalShortcut::refusalTurnsTheSettingOff()
{
    QFETCH(uint, response);
    QFETCH(bool, callFails);
    QFETCH(bool, listsOthersOnly);
    QFETCH(bool, closedByDesktop);
    QFETCH(QString, problem);
    m_portal->bindResponse = response;
    m_portal->bindFails = callFails;
    if (listsOthersOnly) {
        m_portal->boundIds = QStringList{QStringLiteral("something-else")};
    }
    QVERIFY(m_portal->start());
    // Starts with the setting off so that the version check is over and the spy attached before
    // binding is asked for; the failure then comes from the bind or the closing, not from the
    // check.
    startFollowing(false);
    QSignalSpy failed(m_shortcut, &GlobalHotkey::failed);
    QTRY_VERIFY(m_shortcut->isSupported());
    m_settings->setShortenHotkeyEnabled(true);
    if (closedByDesktop) {
        // The session must be bound before the desktop closes it, or the row would test an
        // unfinished request instead of a withdrawn shortcut.
        QTRY_VERIFY(m_shortcut->isActive());
        m_portal->closeSessionFromDesktop();
    }

    QVERIFY(failed.wait());
    QCOMPARE(failed.count(), 1);
    QVERIFY(!m_shortcut->isActive());
    QVERIFY(!m_settings->shortenHotkeyEnabled());
    QCOMPARE(m_shortcut->problem(), problem);
    // Supported still: the user may try again.
    QVERIFY(m_shortcut->isSupported());
    if (closedByDesktop) {
        // The session is already gone, so the client must not call Close on it. In the other rows
        // it still exists and has to be closed exactly once.
        QCOMPARE(m_portal->closedSessions, QStringList());
    } else {
        QTRY_COMPARE(m_portal->closedSessions, QStringList{m_portal->sessionPath()});
    }
}

void TestPortalGlobalShortcut::withoutPortalSaysWhatToBind_data()
{
    QTest::addColumn<bool>("portal");
    QTest::addColumn<bool>("wantedAtStart");
    QTest::newRow("no portal on the bus") << false << false;
    QTest::newRow("no portal, setting on at start") << false << true;
    // The name is on the bus here but the property read fails; in the two rows above, the name has
    // no owner at all. All three must end in the same message.
    QTest::newRow("portal without global shortcuts") << true << false;
}

// Nothing to ask: the row stays off and tells how to give the command a key instead.
void TestPortalGlobalShortcut::withoutPortalSaysWhatToBind()
{
    QFETCH(bool, portal);
    QFETCH(bool, wantedAtStart);
    m_portal->offersShortcuts = false;
    if (portal) {
        QVERIFY(m_portal->start());
    }
    startFollowing(wantedAtStart);
    // Waits because the lack of support shows only once the failed property read has been handled.
    QTRY_COMPARE(m_shortcut->problem(), Unavailable);
    QVERIFY(!m_shortcut->isSupported());
    QVERIFY(!m_settings->shortenHotkeyEnabled());

    m_settings->setShortenHotkeyEnabled(true);
    // The setting falls back within the call that turned it on: no event loop runs between the two
    // lines.
    QVERIFY(!m_settings->shortenHotkeyEnabled());
    // Asking directly, without going through the setting, fails too and leaves the message as it
    // was.
    QVERIFY(!m_shortcut->grab());
    QCOMPARE(m_shortcut->problem(), Unavailable);
    QCOMPARE(m_portal->callsOf(QStringLiteral("CreateSession")).size(), 0);
}

// Runs the tests under a QCoreApplication, so no display is needed, only the session bus.
QTEST_GUILESS_MAIN(TestPortalGlobalShortcut)
#include "tst_portalglobalshortcut.moc"
