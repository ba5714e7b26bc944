// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GlobalHotkey.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class QDBusArgument;
class QDBusMessage;

// One entry of the portal's shortcut lists, a(sa{sv}) on the bus: the id and its properties
// (description, preferred_trigger asked for; trigger_description answered).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The shortcut of a Wayland session, asked of the desktop portal (org.freedesktop.portal.Desktop,
// interface GlobalShortcuts): a key grab through XWayland hears nothing while a Wayland window has
// the focus. A session is created, the shortcut bound in it (the desktop may ask the user, who may
// choose another key or refuse), and the portal's Activated signal for it is the key press. Every
// call is asynchronous: grab() returns at once and failed() reports a refusal.
class PortalGlobalShortcut : public GlobalHotkey
{
    Q_OBJECT

public:
    // Asks the portal at once whether it offers global shortcuts; until it has answered the
    // shortcut is not supported, and a grab waits for the answer.
    explicit PortalGlobalShortcut(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    bool isSupported() const override;
    bool isActive() const override;
    bool grab() override;
    void release() override;

private slots:
    // QtDBus delivers bus signals to slots named by their signature only.
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    void onActivated(const QDBusObjectPath& session, const QString& shortcutId);
    void onSessionClosed();

private:
    enum class State {
        Probing, // asking for the interface's version
        Unavailable, // no portal, or one without global shortcuts
        Idle,
        CreatingSession,
        Binding,
        Bound
    };
    enum class Refusal { Cancelled, Failed, Withdrawn };

    void onProbed(bool offered);
    void createSession();
    void bindShortcut();
    // Calls a portal method whose answer comes as the Response of a Request object, listening on
    // the path the portal will use before the call is made.
    void callWithRequest(const QString& method, const QVariantList& arguments, const QString& token);
    void listenForResponse(const QString& requestPath);
    void stopListeningForResponse();
    void onSessionCreated(const QVariantMap& results);
    void onShortcutBound(const QVariantMap& results);
    // Back to Idle after a refusal; failed() when the user still wanted the shortcut.
    void refuse(Refusal refusal);
    void closeSession();
    // Stops listening to the session's signals and forgets it; returns its path, empty when none.
    QString forgetSession();
    void setState(State state);
    QString objectPathFor(const QString& kind, const QString& token) const;

    QDBusConnection m_bus;
    State m_state = State::Probing;
    // The setting's wish: a grab waits for the probe and survives until release().
    bool m_wanted = false;
    QString m_requestPath;
    // Tells the reply of the current portal call from the replies of earlier ones.
    quint64 m_callSerial = 0;
    QString m_sessionPath;
};
