// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalGlobalShortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The shortcut's name in the desktop's settings; kept, so that the user's choice of key stays.
const QString ShortcutId = QStringLiteral("shorten-clipboard");

// Response codes of a Request.
const uint ResponseSuccess = 0;
const uint ResponseCancelled = 1;

// The portal's Request and Session paths end in a token of the caller's; random, so that no other
// client of the portal guesses them.
QString newToken()
{
    // A decimal number after the prefix keeps the token to letters, digits and underscores, the
    // characters a D-Bus path element allows.
    return QStringLiteral("corvala_%1").arg(QRandomGenerator::global()->generate64());
}

bool isObjectPath(const QString& path)
{
    // At least one non-empty element is needed: "/a/b_1" passes, while "", "/", "/a/" and "a/b"
    // fail.
    static const QRegularExpression grammar(QStringLiteral("^(/[A-Za-z0-9_]+)+$"));
    return grammar.match(path).hasMatch();
}

QString unavailableText()
{
    return PortalGlobalShortcut::tr(
        "On this desktop, bind the command “corvala --shorten” to a key in the system's keyboard settings.");
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    // The structure makes this (sa{sv}) on the bus. The field order is the wire order, so it must
    // stay the same as in operator>> and fit the signature tested in onShortcutBound().
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalGlobalShortcut::PortalGlobalShortcut(const QDBusConnection& bus, QObject* parent)
    : GlobalHotkey(parent)
    , m_bus(bus)
{
    // The list needs a registration of its own besides its element's. Without both, QtDBus could
    // not marshal the argument of BindShortcuts.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    if (!m_bus.isConnected()) {
        qInfo() << "No session bus: the shortcut cannot be asked of the desktop portal";
        // Nobody can be connected to this object's signals yet, so the owner has to ask
        // isSupported() and problem() after construction.
        onProbed(false);
        return;
    }
    QDBusMessage probe
        = QDBusMessage::createMethodCall(PortalService, PortalPath, PropertiesInterface, QStringLiteral("Get"));
    // Reading the version doubles as the test for the interface: a missing portal or interface
    // answers with an error.
    probe << ShortcutsInterface << QStringLiteral("version");
    // As a child of this object the watcher goes with it, so its lambda cannot run on a destroyed
    // shortcut.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(probe), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            qInfo() << "The desktop portal offers no global shortcuts:" << reply.error().name();
            onProbed(false);
            return;
        }
        // A value that is no number becomes 0 and so counts as not offered.
        const uint version = reply.value().variant().toUInt();
        qInfo() << "The desktop portal offers global shortcuts, version" << version;
        onProbed(version >= 1);
    });
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    // The bus connection is shared and may outlive this object, so the session has to be closed
    // explicitly.
    stopListeningForResponse();
    closeSession();
}

bool PortalGlobalShortcut::isSupported() const
{
    return m_state != State::Probing && m_state != State::Unavailable;
}

bool PortalGlobalShortcut::isActive() const
{
    return m_state == State::Bound;
}

bool PortalGlobalShortcut::grab()
{
    switch (m_state) {
    case State::Unavailable:
        setProblem(unavailableText());
        return false;
    case State::Idle:
        // Noted before the session is asked for, because onSessionCreated() closes a session that
        // is no longer wanted.
        m_wanted = true;
        if (!problem().isEmpty()) {
            setProblem(QString());
        }
        createSession();
        return true;
    case State::Probing:
    case State::CreatingSession:
    case State::Binding:
        // Only the wish is noted, and the step under way picks it up. A grab() after a release()
        // during CreatingSession thus revives that session instead of starting a second one.
        m_wanted = true;
        return true;
    case State::Bound:
        return true;
    }
    return false;
}

void PortalGlobalShortcut::release()
{
    // While probing or creating a session this flag is the only trace of the release; onProbed()
    // and onSessionCreated() read it later.
    m_wanted = false;
    switch (m_state) {
    case State::Probing:
    case State::Unavailable:
    case State::Idle:
        return;
    case State::CreatingSession:
        // The portal has no session to close yet: it is closed as soon as it is made.
        return;
    case State::Binding:
    case State::Bound:
        // Closing the session also ends a dialog the desktop may still show.
        stopListeningForResponse();
        // The path is forgotten before the state changes, so a slot that grabs again on
        // stateChanged() starts without the old session.
        closeSession();
        setState(State::Idle);
        qInfo() << "Shortcut released through the desktop portal.";
        return;
    }
}

void PortalGlobalShortcut::onProbed(bool offered)
{
    if (!offered) {
        setState(State::Unavailable);
        // Copied because the flag is cleared before failed() is emitted; a grab() made while
        // probing is refused only now.
        const bool wanted = m_wanted;
        m_wanted = false;
        setProblem(unavailableText());
        if (wanted) {
            emit failed();
        }
        return;
    }
    setState(State::Idle);
    // A grab() made while probing only set the flag; it is carried out here.
    if (m_wanted) {
        createSession();
    }
}

void PortalGlobalShortcut::createSession()
{
    setState(State::CreatingSession);
    const QString token = newToken();
    // Two tokens, for two objects: the first names the Request, whose path is worked out
    // beforehand, the second the Session. The second is not kept, since the session's path is
    // taken from the Response.
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), newToken()}};
    callWithRequest(QStringLiteral("CreateSession"), {options}, token);
}

void PortalGlobalShortcut::bindShortcut()
{
    setState(State::Binding);
    const PortalShortcut shortcut{ShortcutId,
                                  {{QStringLiteral("description"), tr("Shorten the link on the clipboard")},
                                   {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+v")}}};
    const QString token = newToken();
    // The session path is wrapped as an object path so that it is marshalled as type o; a plain
    // QString would go out as s and not fit the method's signature.
    callWithRequest(QStringLiteral("BindShortcuts"),
                    {QVariant::fromValue(QDBusObjectPath(m_sessionPath)),
                     QVariant::fromValue(QList<PortalShortcut>{shortcut}),
                     QString(),
                     QVariantMap{{QStringLiteral("handle_token"), token}}},
                    token);
}

void PortalGlobalShortcut::callWithRequest(const QString& method, const QVariantList& arguments, const QString& token)
{
    // The Response may come before the method's own reply, so a connection made only after that
    // reply could miss it.
    listenForResponse(objectPathFor(QStringLiteral("request"), token));
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    // Captured by the lambda below. If call 1 is given up and call 2 begins, the late reply to 1
    // finds 1 != 2 and cannot disturb the Request of call 2.
    const quint64 serial = ++m_callSerial;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial, method](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        // A later call has begun, or this one is over: released, or its Response came first.
        if (serial != m_callSerial || m_requestPath.isEmpty()) {
            return;
        }
        const QDBusPendingReply<QDBusObjectPath> handle = *reply;
        if (handle.isError()) {
            qWarning() << "The desktop portal refused the call" << method << handle.error().name()
                       << handle.error().message();
            // No Response will follow a refused call, so the attempt has to be ended here.
            refuse(Refusal::Failed);
            return;
        }
        // Portals older than 0.9 choose the Request's path themselves.
        const QString requestPath = handle.value().path();
        if (requestPath != m_requestPath) {
            listenForResponse(requestPath);
        }
    });
}

void PortalGlobalShortcut::listenForResponse(const QString& requestPath)
{
    // One Request is listened to at a time. Overwriting m_requestPath without this would leave the
    // old connection in place with no path left to disconnect it by.
    stopListeningForResponse();
    m_requestPath = requestPath;
    m_bus.connect(PortalService,
                  m_requestPath,
                  RequestInterface,
                  QStringLiteral("Response"),
                  QStringLiteral("ua{sv}"),
                  this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void PortalGlobalShortcut::stopListeningForResponse()
{
    // An empty path means that no answer is awaited, so callers need not check before stopping.
    if (m_requestPath.isEmpty()) {
        return;
    }
    // QtDBus finds the connection by these arguments; they must stay equal to those in
    // listenForResponse().
    m_bus.disconnect(PortalService,
                     m_requestPath,
                     RequestInterface,
                     QStringLiteral("Response"),
                     QStringLiteral("ua{sv}"),
                     this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    // The empty path also makes a late method reply in callWithRequest() return early.
    m_requestPath.clear();
}

void PortalGlobalShortcut::onResponse(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    // An answer from an earlier Request, or one arriving after a release, is dropped here.
    if (m_requestPath.isEmpty() || message.path() != m_requestPath) {
        return;
    }
    // Stopped before the answer is acted on: onSessionCreated() goes on to bindShortcut(), which
    // listens for the next Request, and stopping afterwards would cut that one off.
    stopListeningForResponse();
    if (response != ResponseSuccess) {
        qWarning() << "The desktop portal answered with code" << response;
        // Code 1 is the user's refusal; every other non-zero code, such as 2, counts as a failure.
        refuse(response == ResponseCancelled ? Refusal::Cancelled : Refusal::Failed);
        return;
    }
    // Both calls answer through this slot, and the state tells which of them is meant.
    if (m_state == State::CreatingSession) {
        onSessionCreated(results);
    } else if (m_state == State::Binding) {
        onShortcutBound(results);
    }
}

void PortalGlobalShortcut::onSessionCreated(const QVariantMap& results)
{
    // A string by the interface's description; an object path would do as well.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    const QString path = handle.userType() == qMetaTypeId<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                             : handle.toString();
    // A missing handle gives an empty string and fails here too. From here on a non-empty
    // m_sessionPath means that there is a session to close.
    if (!isObjectPath(path)) {
        qWarning() << "The desktop portal made a session without a valid handle";
        refuse(Refusal::Failed);
        return;
    }
    m_sessionPath = path;
    m_bus.connect(PortalService,
                  m_sessionPath,
                  SessionInterface,
                  QStringLiteral("Closed"),
                  QStringLiteral("a{sv}"),
                  this,
                  SLOT(onSessionClosed()));
    // Activated comes from the portal's own path, not the session's, hence the check of the
    // session in onActivated(). Connected before binding, so that the first key press is not
    // missed.
    m_bus.connect(PortalService,
                  PortalPath,
                  ShortcutsInterface,
                  QStringLiteral("Activated"),
                  QStringLiteral("osta{sv}"),
                  this,
                  SLOT(onActivated(QDBusObjectPath, QString)));
    // release() came while the session was being made and left its closing to this place.
    if (!m_wanted) {
        closeSession();
        setState(State::Idle);
        return;
    }
    bindShortcut();
}

void PortalGlobalShortcut::onShortcutBound(const QVariantMap& results)
{
    // The portal lists what it bound; the user may have left this one out.
    QString trigger;
    const QVariant listed = results.value(QStringLiteral("shortcuts"));
    // An answer without any list is taken as success. A list that lacks the id, or has another
    // type, is taken as a refusal.
    if (listed.isValid()) {
        bool bound = false;
        if (listed.userType() == qMetaTypeId<QDBusArgument>()) {
            const QDBusArgument argument = listed.value<QDBusArgument>();
            // Checked before the cast, since operator>> can only read entries of this very layout.
            if (argument.currentSignature() == QLatin1String("a(sa{sv})")) {
                for (const PortalShortcut& shortcut : qdbus_cast<QList<PortalShortcut>>(argument)) {
                    if (shortcut.id == ShortcutId) {
                        bound = true;
                        // Used for the log line only; an absent description leaves it empty.
                        trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
                    }
                }
            }
        }
        if (!bound) {
            qWarning() << "The desktop portal did not bind the shortcut";
            // Cancelled rather than Failed, so that the text shown invites the user to turn the
            // shortcut on again.
            refuse(Refusal::Cancelled);
            return;
        }
    }
    setState(State::Bound);
    setProblem(QString());
    qInfo() << "Shortcut bound through the desktop portal, trigger:" << trigger;
}

void PortalGlobalShortcut::onActivated(const QDBusObjectPath& session, const QString& shortcutId)
{
    // A press still on its way when the shortcut is released finds another state and is ignored,
    // as is one for another session or id.
    if (m_state == State::Bound && session.path() == m_sessionPath && shortcutId == ShortcutId) {
        qInfo() << "Shortcut pressed.";
        emit activated();
    }
}

void PortalGlobalShortcut::onSessionClosed()
{
    qWarning() << "The desktop portal closed the shortcut's session";
    // Closed already: nothing to close on the way out.
    forgetSession();
    // This also gives up a BindShortcuts answer still awaited, because refuse() stops listening
    // for it.
    refuse(Refusal::Withdrawn);
}

void PortalGlobalShortcut::refuse(Refusal refusal)
{
    stopListeningForResponse();
    // Closed before the state becomes Idle, since Idle allows a new grab() and that must not find
    // the old session's path. After onSessionClosed() there is no path left and nothing is sent.
    closeSession();
    setState(State::Idle);
    // Released meanwhile: the user no longer waits for the shortcut, so no problem is shown.
    if (!m_wanted) {
        return;
    }
    // Cleared before failed() is emitted: a slot may call grab() again, and clearing afterwards
    // would wipe out that new wish.
    m_wanted = false;
    switch (refusal) {
    case Refusal::Cancelled:
        setProblem(
            tr("The shortcut was not confirmed. Turn it on to ask again, or bind the command “corvala --shorten” "
               "to a key in the system's keyboard settings."));
        break;
    case Refusal::Failed:
        setProblem(tr("The desktop refused the shortcut. Bind the command “corvala --shorten” to a key in the "
                      "system's keyboard settings instead."));
        break;
    case Refusal::Withdrawn:
        setProblem(tr("The desktop withdrew the shortcut. Turn it on again, or bind the command “corvala --shorten” "
                      "to a key in the system's keyboard settings."));
        break;
    }
    emit failed();
}

void PortalGlobalShortcut::closeSession()
{
    // Not listening any more first: this Close is no withdrawal.
    const QString path = forgetSession();
    if (!path.isEmpty()) {
        // No answer is awaited: the reply, if any, is dropped.
        m_bus.send(QDBusMessage::createMethodCall(PortalService, path, SessionInterface, QStringLiteral("Close")));
    }
}

QString PortalGlobalShortcut::forgetSession()
{
    const QString path = m_sessionPath;
    // Both signals are connected together with setting the path, so without a path there is
    // nothing to disconnect.
    if (path.isEmpty()) {
        return path;
    }
    // This and the next call mirror the two connections in onSessionCreated(); a change to the
    // arguments there has to be made here too.
    m_bus.disconnect(PortalService,
                     path,
                     SessionInterface,
                     QStringLiteral("Closed"),
                     QStringLiteral("a{sv}"),
                     this,
                     SLOT(onSessionClosed()));
    m_bus.disconnect(PortalService,
                     PortalPath,
                     ShortcutsInterface,
                     QStringLiteral("Activated"),
                     QStringLiteral("osta{sv}"),
                     this,
                     SLOT(onActivated(QDBusObjectPath, QString)));
    m_sessionPath.clear();
    return path;
}

void PortalGlobalShortcut::setState(State state)
{
    if (m_state == state) {
        return;
    }
    // Set before the signal, so that slots asking isSupported() or isActive() get the new answer.
    m_state = state;
    emit stateChanged();
}

QString PortalGlobalShortcut::objectPathFor(const QString& kind, const QString& token) const
{
    // ":1.42" becomes "1_42".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // For the sender 1_42, the kind "request" and the token corvala_7 this gives
    // /org/freedesktop/portal/desktop/request/1_42/corvala_7. Where the portal picks another path,
    // callWithRequest() switches to it once the reply is in.
    return PortalPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}
