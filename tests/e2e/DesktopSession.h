// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

// One user's desktop for an end-to-end test: a virtual X server of its own, an X11 tray host or a
// panel that hosts StatusNotifierItems, the local stand-in of the shortening service and a home
// folder, all stopped with the session.
class DesktopSession
{
public:
    struct Window
    {
        QString id;
        QRect geometry;
    };

    DesktopSession() = default;
    virtual ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    static constexpr QSize ScreenSize{1280, 800};
    static constexpr const char* Token = "e2e0token0that0must0never0be0logged0000";

    // Starts the X server, the tray host (unless told not to) and the stand-in, whose replies follow
    // `script` (a JSON array; empty: the service's own answers). Empty result on success, else what
    // failed.
    QString start(const QByteArray& script = QByteArray(), bool withTray = true);
    // The X11 tray host, once it has its panel on screen. Empty result on success.
    QString startTray();
    // xfce4-panel with only its status tray, once it hosts StatusNotifierItems on the session bus.
    // It is an XEmbed tray as well; with `ownScreen` it shows on an X server of its own, so the
    // application's screen has no XEmbed tray and only the bus has the host. Empty result on success.
    QString startStatusNotifierPanel(bool ownScreen = false);
    // The items registered with the session's StatusNotifierWatcher, each "service" or
    // "service/path" as the watcher lists them.
    QStringList registeredStatusNotifierItems() const;
    // Runs gdbus on the session bus (the private one of tests/with-keyring); its standard output, or
    // empty on failure.
    QString gdbus(const QStringList& arguments) const;
    // Calls `method` (interface.member) of the object `path` of `service` on the session bus through
    // gdbus; its output as gdbus prints it.
    QString
    busCall(const QString& service, const QString& path, const QString& method, const QStringList& arguments) const;

    // The settings file the application will read, written before it starts.
    void writeSettings(const QByteArray& ini);
    QString settingsPath() const;
    QString autostartPath() const;

    // Starts Corvala in this session with the given API version; the deployment pins Bitly on the
    // stand-in with the session's token.
    QProcess* startApp(const QString& api = QStringLiteral("v4"), const QStringList& arguments = QStringList());
    // Starts Corvala with no service in the deployment: the user chooses it in the window.
    QProcess* startUnconfiguredApp();
    // The application with the deployment naming `kind` ("shlink", "isgd", ...) at the stand-in.
    QProcess* startServiceApp(const QString& kind);
    // Runs `corvala` with `arguments` in this session, as a key binding or panel button does, and
    // waits until it ends.
    QProcess* runCommand(const QStringList& arguments);
    // "https://127.0.0.1:PORT", the stand-in's address.
    QString standInUrl() const { return m_standInUrl; }
    // The folder that holds the session's home and XDG folders.
    QString rootPath() const { return m_root.path(); }
    bool appStarted() const;
    QByteArray appLog() const;
    QList<QByteArray> requests() const;

    // Desktop actions, as a user does them.
    // True once the text has taken the clipboard.
    bool copy(const QString& text);
    // A copy in an application that then hangs: it holds the clipboard but never answers a request
    // for it. True once it holds the clipboard.
    bool copyNeverAnswering(const QString& text);
    QString clipboard() const;
    // Button 1 is the left one, 3 the right one.
    void click(QPoint point, int button = 1) const;
    // Moves the pointer without clicking.
    void movePointer(QPoint point) const;
    // Presses the left button at `from`, moves to `to` in a few steps and lets go there.
    void drag(QPoint from, QPoint to) const;
    void type(const QString& text) const;
    void key(const QString& name) const;
    QList<Window> visibleAppWindows() const;
    std::optional<Window> trayIcon() const;
    std::optional<Window> mainWindow() const;
    std::optional<Window> notificationPopup() const;
    // The window's properties as xprop prints them.
    QString windowProperties(const QString& id, const QStringList& names) const;

    QProcessEnvironment environment() const { return m_environment; }

    // Kills the session's X server, as the end of a desktop session does; false when it was not
    // running.
    bool killXServer();

    // Stops every process of the session, newest first, and whatever those started in a process
    // group of their own. What still ran afterwards, each as "PID name": empty unless something
    // refused to end or escaped its group (those found among this process's children are killed).
    QStringList stop();

protected:
    enum class Group {
        // In the test's process group, stopped on its own.
        Shared,
        // Leads a process group of its own, which is killed whole at the end: for programs that
        // start others (servers, compositors) or fork into the background.
        Own,
    };

    // The display the session's clients use, an X server of its own here: sets DISPLAY and whatever
    // else the clients need in `environment`, which holds the session's folders. Empty result on
    // success, else what failed.
    virtual QString startDisplay(QProcessEnvironment& environment);
    // True once `name` has an owner on the session bus, false after `timeout` ms.
    bool waitForBusName(const QString& name, int timeout) const;
    QString runX(const QString& program, const QStringList& arguments) const;
    QProcess* spawn(const QString& program,
                    const QStringList& arguments,
                    const QProcessEnvironment& environment,
                    Group group = Group::Shared);

private:
    // An X server of the session's; `display` (":N") is set once it answers. Empty result on success.
    QString startXServer(QString& display);

    QTemporaryDir m_root;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QString m_recordPath;
    QString m_standInUrl;
    QPointer<QProcess> m_xserver;
};
