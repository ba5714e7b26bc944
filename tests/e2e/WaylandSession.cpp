// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Milliseconds that a single wait may take while a display comes up. waitForServers applies it
// afresh to each of its steps, and addMutterKeyboard to the bus name, so a slow start can take
// several times this long in all before it counts as failed.
constexpr int StartTimeout = 90000;
// The unprivileged user sway runs as.
constexpr const char* SwayUser = "nobody";
// Must stay a pair with the user above: startSway looks both up to hand over the runtime folder,
// and asSwayUser passes both to setpriv. If they differed between the two places, sway could not
// use its own runtime folder.
constexpr const char* SwayGroup = "nogroup";

// Takes the path of a helper program from the test's environment, under names such as
// CORVALA_WAYLAND_COPY_EXE. An unset variable gives an empty string, so the helper then cannot
// start.
QString exe(const char* variable)
{
    return qEnvironmentVariable(variable);
}

// Replaces the whole file; Truncate keeps the end of a longer older content from staying behind. A
// short write counts as failure just as a failed open does.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Runs a short command to its end; false if it failed or did not end in time.
bool succeeds(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Also false if the program could not be started at all. This wait blocks without running the
    // test's event loop, so a caller that polls with this function looks at its own deadline only
    // between two attempts.
    if (!process.waitForFinished(10000)) {
        // A hung command is ended and then waited for, so that the QProcess is not destroyed while
        // its child still runs.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // A crash can leave an exit code that means nothing, so the exit status is looked at first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Builds the arguments for setpriv, with the command last. {sway, -c, config} becomes
// --reuid=nobody --regid=nogroup --clear-groups --pdeathsig TERM sway -c config. Clearing the
// groups matters because the caller is root, whose supplementary groups would otherwise be kept.
// setpriv replaces itself with the command, so the process id of the QProcess is that of the
// command itself.
QStringList asSwayUser(const QStringList& command)
{
    return QStringList{QStringLiteral("--reuid=%1").arg(QLatin1String(SwayUser)),
                       QStringLiteral("--regid=%1").arg(QLatin1String(SwayGroup)),
                       QStringLiteral("--clear-groups"),
                       // Set after the change of user, which clears the one of the session.
                       QStringLiteral("--pdeathsig"),
                       QStringLiteral("TERM")}
    + command;
}

} // namespace

// Only notes which compositor to use; it is startDisplay that launches it.
WaylandSession::WaylandSession(Compositor compositor)
    : m_compositor(compositor)
{ }

WaylandSession::~WaylandSession()
{
    // The processes go before the folders and the bus connection they use.
    stop();
}

// The name shown to people, which startDisplay also puts in front of its failure messages.
QString WaylandSession::name(Compositor compositor)
{
    // Without a default case, the compiler can warn when a compositor is added to the enumeration
    // but not here. The empty string after the switch is reached only by a value outside the
    // enumeration.
    switch (compositor) {
    case Compositor::KWin:
        return QStringLiteral("KWin");
    case Compositor::Sway:
        return QStringLiteral("sway");
    case Compositor::Mutter:
        return QStringLiteral("Mutter");
    case Compositor::Weston:
        return QStringLiteral("Weston");
    }
    return QString();
}

// Builds the shell lines that a compositor runs as its first client, to report the displays it
// gives to its programs. printf repeats its format for each argument, so the file has exactly
// three lines, in the order in which waitForServers reads them: Wayland display, X display, X
// authority. An unset variable gives an empty line rather than shifting the others. The path
// stands between single quotes and so must not contain one.
QString WaylandSession::readyCommand(const QString& path, bool stayRunning)
{
    // Written whole, then renamed: the test never reads half a file.
    QString command = QStringLiteral("printf '%s\\n' \"$WAYLAND_DISPLAY\" \"$DISPLAY\" \"$XAUTHORITY\" > '%1.part' "
                                     "&& mv '%1.part' '%1'\n")
                          .arg(path);
    // With exec, sleep takes the place of the shell, so the process the compositor started is the
    // one that stays.
    if (stayRunning) {
        command += QStringLiteral("exec sleep infinity\n");
    }
    return command;
}

// Launches the chosen compositor and fills the environment for the session's programs. Each start
// function spawns its process, then waits in waitForServers until both servers answer, and returns
// an empty string for success or a message. Here the message gets the compositor's name in front,
// as in "KWin: cannot copy /usr/bin/kwin_wayland". The caller's environment is changed only after
// the compositor has come up.
QString WaylandSession::startDisplay(QProcessEnvironment& environment)
{
    // X servers put their sockets there; a fresh container may not have the folder yet. Made by
    // root with the sticky bit, as the servers expect it.
    const QByteArray sockets("/tmp/.X11-unix");
    // mkdir applies the umask to the mode it is given, which usually takes away the write
    // permission for others; the chmod restores it. A folder that exists already makes mkdir fail
    // and is left as it is.
    if (::mkdir(sockets.constData(), 01777) == 0) {
        ::chmod(sockets.constData(), 01777);
    }

    // A copy, because the removals and settings below are meant for the compositor alone.
    // waitForServers later writes the new displays into this same copy.
    QProcessEnvironment compositorEnvironment = environment;
    // Nothing of the caller's desktop: the compositor is a display server of its own. KWin is a Qt
    // program, which must choose its own platform.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"}) {
        compositorEnvironment.remove(QString::fromLatin1(name));
    }
    // Neither the accessibility bus nor dconf, which the bus would start and keep for later cases.
    compositorEnvironment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    // Settings are then kept in the memory of the process, so nothing is read from or written to a
    // user's stored settings.
    compositorEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    QString failure;
    switch (m_compositor) {
    case Compositor::KWin:
        failure = startKWin(compositorEnvironment);
        break;
    case Compositor::Sway:
        failure = startSway(compositorEnvironment);
        break;
    case Compositor::Mutter:
        failure = startMutter(compositorEnvironment);
        break;
    case Compositor::Weston:
        failure = startWeston(compositorEnvironment);
        break;
    }
    if (!failure.isEmpty()) {
        return name(m_compositor) + QStringLiteral(": ") + failure;
    }

    // Only the three display variables go back to the caller. The settings made for the compositor
    // above, such as GSETTINGS_BACKEND, stay out of the session's environment.
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"}) {
        const QString key = QString::fromLatin1(variable);
        const QString value = compositorEnvironment.value(key);
        // Removed rather than set to nothing, so that a value from the caller's own desktop cannot
        // survive. This happens with XAUTHORITY when the X server uses no authority file.
        if (value.isEmpty()) {
            environment.remove(key);
        } else {
            environment.insert(key, value);
        }
    }
    // Corvala chooses its platform itself in a Wayland session, as it does for a user.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Has to come after the start, since it talks over the bus to the running Mutter.
    if (m_compositor == Compositor::Mutter) {
        return addMutterKeyboard();
    }
    return QString();
}

QString WaylandSession::startKWin(QProcessEnvironment& environment)
{
    // The installed program carries file capabilities, which an unprivileged container refuses to
    // execute; a plain copy runs. Its platform plugin checks the program's name, so the copy keeps it.
    const QDir folder(rootPath() + QStringLiteral("/kwin"));
    folder.mkpath(QStringLiteral("."));
    const QString program = folder.filePath(QStringLiteral("kwin_wayland"));
    // QFile::copy does not overwrite, so a copy that is already in this folder makes the start
    // fail.
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), program)
        || !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return QStringLiteral("cannot copy /usr/bin/kwin_wayland");
    }
    const QString script = folder.filePath(QStringLiteral("ready.sh"));
    const QString ready = folder.filePath(QStringLiteral("ready"));
    // The script may end as soon as the file is written: unlike Mutter, KWin is not tied to the
    // life of this program.
    if (!writeFile(script, readyCommand(ready, false).toUtf8())) {
        return QStringLiteral("cannot write the ready script");
    }
    // The programs given at the end start once both the Wayland and the X server are up.
    m_compositorProcess = spawn(program,
                                {QStringLiteral("--virtual"),
                                 QStringLiteral("--xwayland"),
                                 QStringLiteral("--socket"),
                                 QStringLiteral("corvala-kwin"),
                                 QStringLiteral("--width"),
                                 QString::number(ScreenSize.width()),
                                 QStringLiteral("--height"),
                                 QString::number(ScreenSize.height()),
                                 QStringLiteral("--no-lockscreen"),
                                 QStringLiteral("--no-global-shortcuts"),
                                 QStringLiteral("--no-kactivities"),
                                 QStringLiteral("sh ") + script},
                                environment,
                                Group::Own);
    // Kept apart from the process object for killCompositor, which signals the whole group. It is
    // 0 if the process did not start, and killCompositor then does nothing.
    m_compositorGroup = m_compositorProcess->processId();
    return waitForServers(ready, environment.value(QStringLiteral("XDG_RUNTIME_DIR")), environment);
}

// Sway runs as another user than the test, so three things differ from the other compositors: its
// folder lies outside the session's, its environment is built from nothing, and root has to be
// admitted to its Xwayland before the X server can be probed.
QString WaylandSession::startSway(QProcessEnvironment& environment)
{
    // Both calls return null for an unknown name. The numeric ids are needed for chown below,
    // while setpriv takes the names.
    const passwd* user = ::getpwnam(SwayUser);
    const group* userGroup = ::getgrnam(SwayGroup);
    if (!user || !userGroup) {
        return QStringLiteral("no user %1 or group %2").arg(QLatin1String(SwayUser), QLatin1String(SwayGroup));
    }
    // Outside the session's folders, which only root may enter; only the runtime folder is the user's.
    m_swayRoot = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/corvala-sway-XXXXXX"));
    // The folder is a member because sway goes on using its runtime folder after this function
    // returns; the QTemporaryDir removes it when destroyed.
    if (!m_swayRoot->isValid()) {
        return QStringLiteral("no folder for sway");
    }
    const QDir root(m_swayRoot->path());
    // QTemporaryDir makes its folder for the owner alone. With mode 0755 the other user can enter
    // it and read the script and the configuration, but not change what is in the folder.
    QFile::setPermissions(root.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    root.mkpath(QStringLiteral("runtime"));
    // Ownership and mode 0700 are what a runtime folder is expected to have. chown needs root, so
    // the start stops here for a test run as anyone else.
    if (::chown(QFile::encodeName(runtime).constData(), user->pw_uid, userGroup->gr_gid) != 0
        || ::chmod(QFile::encodeName(runtime).constData(), 0700) != 0) {
        return QStringLiteral("cannot give the runtime folder to %1").arg(QLatin1String(SwayUser));
    }
    const QString script = root.filePath(QStringLiteral("ready.sh"));
    // In the runtime folder because the script runs as sway's user, who can create files there but
    // not in the folder above it.
    const QString ready = runtime + QStringLiteral("/ready");
    const QString config = root.filePath(QStringLiteral("config"));
    // Xwayland at once rather than at its first client; no bar; one output of the session's size.
    const QString configText = QStringLiteral("xwayland force\n"
                                              "output HEADLESS-1 resolution %1x%2\n"
                                              "exec sh %3\n")
                                   .arg(ScreenSize.width())
                                   .arg(ScreenSize.height())
                                   .arg(script);
    if (!writeFile(script, readyCommand(ready, false).toUtf8()) || !writeFile(config, configText.toUtf8())) {
        return QStringLiteral("cannot write sway's configuration");
    }

    // The user's own environment: nothing of root's session, whose bus it may not use.
    QProcessEnvironment swayEnvironment;
    // PATH is the one value taken over, so that setpriv, sway and the commands in the script are
    // found.
    swayEnvironment.insert(QStringLiteral("PATH"), environment.value(QStringLiteral("PATH")));
    swayEnvironment.insert(QStringLiteral("HOME"), runtime);
    swayEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // These three let wlroots run without hardware: outputs that exist only in memory, no error
    // for the lack of input devices, and drawing by the processor instead of a graphics card.
    swayEnvironment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    swayEnvironment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    swayEnvironment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    m_compositorProcess = spawn(QStringLiteral("setpriv"),
                                asSwayUser({QStringLiteral("sway"), QStringLiteral("-c"), config}),
                                swayEnvironment,
                                Group::Own);
    m_compositorGroup = m_compositorProcess->processId();

    // Xwayland admits only its own user; root's clients are let in by that user.
    return waitForServers(ready, runtime, environment, [swayEnvironment](const QString& display) mutable {
        swayEnvironment.insert(QStringLiteral("DISPLAY"), display);
        return succeeds(swayEnvironment,
                        QStringLiteral("setpriv"),
                        asSwayUser({QStringLiteral("xhost"), QStringLiteral("+si:localuser:root")}));
    });
}

QString WaylandSession::startMutter(QProcessEnvironment& environment)
{
    const QDir folder(rootPath() + QStringLiteral("/mutter"));
    folder.mkpath(QStringLiteral("."));
    const QString script = folder.filePath(QStringLiteral("ready.sh"));
    const QString ready = folder.filePath(QStringLiteral("ready"));
    // Mutter ends when the program it started ends: that one stays.
    if (!writeFile(script, readyCommand(ready, true).toUtf8())) {
        return QStringLiteral("cannot write the ready script");
    }
    // Not --no-x11: the application needs Xwayland.
    m_compositorProcess = spawn(QStringLiteral("mutter"),
                                {QStringLiteral("--headless"),
                                 QStringLiteral("--wayland"),
                                 QStringLiteral("--virtual-monitor"),
                                 QStringLiteral("%1x%2").arg(ScreenSize.width()).arg(ScreenSize.height()),
                                 QStringLiteral("--wayland-display"),
                                 QStringLiteral("corvala-mutter"),
                                 QStringLiteral("--"),
                                 QStringLiteral("sh"),
                                 script},
                                environment,
                                Group::Own);
    m_compositorGroup = m_compositorProcess->processId();
    return waitForServers(ready, environment.value(QStringLiteral("XDG_RUNTIME_DIR")), environment);
}

// Weston runs the script directly as a program, not through sh as the others do. That is why the
// script gets a first line naming the shell, and the permission to be executed, before Weston is
// spawned.
QString WaylandSession::startWeston(QProcessEnvironment& environment)
{
    const QDir folder(rootPath() + QStringLiteral("/weston"));
    folder.mkpath(QStringLiteral("."));
    const QString script = folder.filePath(QStringLiteral("ready.sh"));
    const QString ready = folder.filePath(QStringLiteral("ready"));
    const QString config = folder.filePath(QStringLiteral("weston.ini"));
    // The program of [autolaunch] starts once Xwayland listens, with its display in the environment.
    const QString configText
        = QStringLiteral("[core]\nxwayland=true\n[autolaunch]\npath=%1\n[keyboard]\nkeymap_layout=us\n").arg(script);
    // The permissions come last: they take away the owner's write permission, which writing the
    // file needs.
    if (!writeFile(script, "#!/bin/sh\n" + readyCommand(ready, false).toUtf8())
        || !writeFile(config, configText.toUtf8())
        || !QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) {
        return QStringLiteral("cannot write the ready script");
    }
    m_compositorProcess = spawn(QStringLiteral("weston"),
                                {QStringLiteral("--config=") + config,
                                 QStringLiteral("--backend=headless-backend.so"),
                                 QStringLiteral("--socket=corvala-weston"),
                                 QStringLiteral("--width=%1").arg(ScreenSize.width()),
                                 QStringLiteral("--height=%1").arg(ScreenSize.height())},
                                environment,
                                Group::Own);
    m_compositorGroup = m_compositorProcess->processId();
    return waitForServers(ready, environment.value(QStringLiteral("XDG_RUNTIME_DIR")), environment);
}

// Waits in stages, each relying on the one before: the ready file appears, its displays go into
// the environment, admit lets the clients in where that is needed, then one client of each
// protocol connects. Returns an empty string once both servers answer. The environment is already
// filled when the probes run, because they find the servers through it.
QString WaylandSession::waitForServers(const QString& readyPath,
                                       const QString& runtimeDir,
                                       QProcessEnvironment& environment,
                                       const std::function<bool(const QString& display)>& admit)
{
    // The waits below run the event loop, during which the process object could be deleted. The
    // QPointer then turns null, which counts as not running.
    const QPointer<QProcess> compositor = m_compositorProcess;
    const auto running = [compositor] { return compositor && compositor->state() != QProcess::NotRunning; };
    // Adds the last 4000 bytes of what the compositor wrote to its error output, which is where
    // the cause is most likely to stand.
    const auto failed = [compositor](const QString& what) {
        return what + QStringLiteral(": ")
            + (compositor ? QString::fromLocal8Bit(compositor->readAllStandardError().right(4000)) : QString());
    };
    // The wait also ends when the compositor does, so a crash is reported at once and not after
    // the full time. Hence the second look at the file, which tells the two outcomes apart.
    if (!QTest::qWaitFor([&] { return QFile::exists(readyPath) || !running(); }, StartTimeout)
        || !QFile::exists(readyPath)) {
        return failed(QStringLiteral("started no client"));
    }
    QFile file(readyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read ") + readyPath;
    }
    // "wayland-0\n:1\n\n" splits into "wayland-0", ":1" and two empty strings, so the authority is
    // empty here. value() gives an empty string for an index past the end, so a file with too few
    // lines is handled like one with empty lines.
    const QStringList given = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    QString wayland = given.value(0);
    const QString display = given.value(1);
    const QString authority = given.value(2);
    // A missing authority is no failure, but without either display the session could not serve
    // both kinds of clients.
    if (wayland.isEmpty() || display.isEmpty()) {
        return failed(QStringLiteral("gave its clients no WAYLAND_DISPLAY or no DISPLAY"));
    }
    // Absolute, so that clients of another user or runtime folder reach it too.
    if (!wayland.startsWith(QLatin1Char('/'))) {
        // A socket name alone is looked up in the client's own XDG_RUNTIME_DIR, which for sway is
        // not the session's. "wayland-1" with the runtime folder /tmp/x/runtime becomes
        // /tmp/x/runtime/wayland-1, which libwayland takes as it is.
        wayland = runtimeDir + QLatin1Char('/') + wayland;
    }
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    environment.insert(QStringLiteral("DISPLAY"), display);
    if (authority.isEmpty()) {
        environment.remove(QStringLiteral("XAUTHORITY"));
    } else {
        environment.insert(QStringLiteral("XAUTHORITY"), authority);
    }

    // admit is tried again until it succeeds, since Xwayland may not take connections yet. If the
    // compositor ends meanwhile, this wait counts as passed and the running check of the next
    // stage reports the failure.
    if (admit && !QTest::qWaitFor([&] { return !running() || admit(display); }, StartTimeout)) {
        return failed(QStringLiteral("Xwayland on %1 does not admit the session's clients").arg(display));
    }
    // A socket that exists does not prove that the server answers, so a real client makes a full
    // round. The wait is also satisfied by the compositor's end, which the check after it turns
    // into a failure.
    if (!QTest::qWaitFor([&] { return !running() || succeeds(environment, QStringLiteral("wayland-info"), {}); },
                         StartTimeout)
        || !running()) {
        return failed(QStringLiteral("%1 does not answer").arg(wayland));
    }
    if (!QTest::qWaitFor([&] { return !running() || succeeds(environment, QStringLiteral("xdpyinfo"), {}); },
                         StartTimeout)
        || !running()) {
        return failed(QStringLiteral("Xwayland on %1 does not answer").arg(display));
    }
    return QString();
}

// Without a keyboard on the seat, clients cannot get the keyboard focus that the clipboard depends
// on. The steps build on each other: wait for the service, create a session, start it, then send a
// key through it.
QString WaylandSession::addMutterKeyboard()
{
    const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    if (!waitForBusName(service, StartTimeout)) {
        return QStringLiteral("Mutter offers no remote desktop on the session bus");
    }
    // The session lives as long as the connection that created it: the test's own.
    QDBusInterface remoteDesktop(
        service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service, QDBusConnection::sessionBus());
    const QDBusReply<QDBusObjectPath> path = remoteDesktop.call(QStringLiteral("CreateSession"));
    if (!path.isValid()) {
        return QStringLiteral("Mutter made no remote desktop session: ") + path.error().message();
    }
    // The object path comes from the reply, as each session has its own. The interface is kept as
    // a member, beyond this function.
    m_remoteDesktop = std::make_unique<QDBusInterface>(
        service, path.value().path(), service + QStringLiteral(".Session"), QDBusConnection::sessionBus());
    const QDBusReply<void> started = m_remoteDesktop->call(QStringLiteral("Start"));
    if (!started.isValid()) {
        return QStringLiteral("Mutter's remote desktop session did not start: ") + started.error().message();
    }
    // One key (left Shift, as the kernel numbers it) makes the seat's keyboard appear.
    constexpr uint LeftShift = 42;
    // Pressed and then released, so that Shift is not left held down for the tests that follow.
    for (const bool pressed : {true, false}) {
        const QDBusReply<void> key = m_remoteDesktop->call(QStringLiteral("NotifyKeyboardKeycode"), LeftShift, pressed);
        if (!key.isValid()) {
            return QStringLiteral("Mutter took no key: ") + key.error().message();
        }
    }
    return QString();
}

QString WaylandSession::waylandDisplay() const
{
    return environment().value(QStringLiteral("WAYLAND_DISPLAY"));
}

QString WaylandSession::x11Display() const
{
    return environment().value(QStringLiteral("DISPLAY"));
}

// False before the start too, when there is no process yet.
bool WaylandSession::compositorRunning() const
{
    return m_compositorProcess && m_compositorProcess->state() != QProcess::NotRunning;
}

// Ends the compositor without giving it a chance to clean up, as a crash would. The negative id
// addresses the whole process group, so children that stayed in it, such as Xwayland, go too. The
// check for a positive id matters: kill with 0 would signal the test's own group.
void WaylandSession::killCompositor()
{
    if (m_compositorGroup > 0) {
        ::kill(-static_cast<pid_t>(m_compositorGroup), SIGKILL);
    }
}

// Runs a client in the session's environment for at most 10 seconds and returns its standard
// output, even when it failed or was killed. Callers that must tell a failure from an empty answer
// pass ok, which may be null.
QString WaylandSession::runWayland(const QString& program, const QStringList& arguments, bool* ok) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // Events keep flowing meanwhile: Corvala's answers do not depend on them, a test's may.
    const bool ended = QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 10000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    if (ok) {
        *ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Lists the interfaces the compositor announces, taken from the output of wayland-info: a line
// with interface: 'wl_seat' gives wl_seat. An interface announced twice is listed twice, and a
// failed run usually gives an empty list.
QStringList WaylandSession::globals() const
{
    static const QRegularExpression interface(QStringLiteral("interface: '([^']+)'"));
    QStringList names;
    auto it = interface.globalMatch(runWayland(QStringLiteral("wayland-info"), {}));
    while (it.hasNext()) {
        names.append(it.next().captured(1));
    }
    return names;
}

// Puts text on the clipboard with wl-copy and returns once wl-copy has asked for it, leaving the
// process running as the owner that serves the data. Only Answer::Never changes what happens here;
// the other values are handled as a normal copy.
bool WaylandSession::copyWayland(const QString& text, const QString& mimeType, Answer answer)
{
    // Its protocol log tells when it asks for the clipboard. Polling with wl-paste instead would
    // take the keyboard focus from it on Mutter, which then refuses it the clipboard.
    QProcessEnvironment copyEnvironment = environment();
    // Makes libwayland write every request to the error output. ".set_selection(" is matched
    // without the name of the object before it, so it is found whichever protocol wl-copy uses for
    // the clipboard.
    copyEnvironment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    // In the foreground: wl-copy forks into the background otherwise, out of the session's reach.
    QProcess* copy = spawn(QStringLiteral("wl-copy"),
                           {QStringLiteral("--foreground"), QStringLiteral("--type"), mimeType},
                           copyEnvironment,
                           Group::Own);
    if (!copy->waitForStarted()) {
        return false;
    }
    copy->write(text.toUtf8());
    // wl-copy reads its input to the end before it offers anything, so without closing the channel
    // it would never ask for the clipboard.
    copy->closeWriteChannel();
    QByteArray log;
    const bool asked = QTest::qWaitFor(
        [&] {
            log += copy->readAllStandardError();
            return log.contains(".set_selection(") || copy->state() == QProcess::NotRunning;
        },
        15000);
    // Takes in what arrived between the last look and the end of the wait, so that the checks and
    // the warnings below see the whole log.
    log += copy->readAllStandardError();
    // Ended already: it lost the clipboard to Corvala's short link at once, or failed (no keyboard
    // on the seat, no compositor), which it reports with its exit status.
    if (copy->state() == QProcess::NotRunning) {
        const bool replaced
            = log.contains(".set_selection(") && copy->exitStatus() == QProcess::NormalExit && copy->exitCode() == 0;
        if (!replaced) {
            qWarning() << "wl-copy failed:" << log.right(2000);
        }
        return replaced;
    }
    // Still running but silent for 15 seconds: the wait ran out. The case of a process that ended
    // has been dealt with above.
    if (!asked) {
        qWarning() << "wl-copy did not ask for the clipboard:" << log.right(2000);
        return false;
    }
    // The log shows only that wl-copy asked. Before it is stopped, the type must be visible to
    // other clients, or it might be frozen before the compositor has taken the offer. A stopped
    // process keeps its connection, and with it the clipboard.
    if (answer == Answer::Never) {
        // Stopped once the clipboard is its own, it leaves every request unanswered; the session's
        // end lets it go on to its end.
        if (!QTest::qWaitFor([&] { return copy->state() == QProcess::NotRunning || waylandTypes().contains(mimeType); },
                             15000)) {
            return false;
        }
        // If wl-copy lost the clipboard during the wait it has ended, and there is nothing left to
        // stop.
        return copy->state() != QProcess::NotRunning && ::kill(static_cast<pid_t>(copy->processId()), SIGSTOP) == 0;
    }
    return true;
}

// An empty result can mean an empty text as well as a failure, such as an empty clipboard or a
// type that is not offered. Without a type, wl-paste chooses one itself.
QString WaylandSession::pasteWayland(const QString& mimeType) const
{
    // wl-paste would otherwise add a line break to text, and a comparison with the copied text
    // would fail.
    QStringList arguments{QStringLiteral("--no-newline")};
    if (!mimeType.isEmpty()) {
        arguments << QStringLiteral("--type") << mimeType;
    }
    bool ok = false;
    const QString text = runWayland(QStringLiteral("wl-paste"), arguments, &ok);
    return ok ? text : QString();
}

QStringList WaylandSession::waylandTypes() const
{
    bool ok = false;
    const QString types = runWayland(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}, &ok);
    return ok ? types.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// Waits up to 30 seconds for a helper to print the line "owner", which tells that it holds the
// clipboard. Everything read on the way is appended to output, so later lines are not lost to the
// caller. The buffer must not contain such a line from an earlier helper, or the wait would end at
// once.
bool WaylandSession::waitForOwner(QProcess* owner, QByteArray* output)
{
    QByteArray local;
    QByteArray& said = output ? *output : local;
    return QTest::qWaitFor(
               [&] {
                   said += owner->readAllStandardOutput();
                   return said.contains("owner\n") || owner->state() == QProcess::NotRunning;
               },
               30000)
        && said.contains("owner\n");
}

// The helper pastes through a window of its own that takes the focus. An empty string stands for a
// failure as well as for an empty paste.
QString WaylandSession::pasteX11Focused()
{
    QProcess* paster
        = spawn(exe("CORVALA_X11_FOCUSED_COPY_EXE"), {QStringLiteral("--paste")}, environment(), Group::Own);
    if (!paster->waitForFinished(15000) || paster->exitCode() != 0) {
        paster->kill();
        return QString();
    }
    const QByteArray output = paster->readAllStandardOutput();
    // The helper reports its focus on the same stream as the text. The text starts after the 8
    // characters of "focused\n": from "focused\nabc" remains "abc". Only the first such line is
    // cut, so the same words inside the pasted text stay.
    const int start = output.indexOf("focused\n");
    return QString::fromUtf8(start < 0 ? output : output.mid(start + 8));
}

// Returns once the helper says it owns the clipboard; the helper then stays alive to answer for
// it, or to leave requests unanswered with Answer::Never.
bool WaylandSession::copyX11Focused(const QString& text, Answer answer)
{
    QStringList arguments;
    if (answer == Answer::Never) {
        arguments << QStringLiteral("--never-answer");
    }
    arguments << text;
    return waitForOwner(spawn(exe("CORVALA_X11_FOCUSED_COPY_EXE"), arguments, environment(), Group::Own));
}

// Offers several formats at once from a single helper and remembers it, so that
// typesAskedOfLastCopy can tell later what readers requested. If a file cannot be written, no
// helper starts and the one from the previous copy remains the last.
bool WaylandSession::copyWaylandFormats(const Formats& formats, Answer answer)
{
    // Each format's bytes from a file of their own: any size, any bytes.
    const QDir folder(rootPath() + QStringLiteral("/copies"));
    folder.mkpath(QStringLiteral("."));
    QStringList arguments;
    if (answer == Answer::Never) {
        arguments << QStringLiteral("--never-answer");
    } else if (answer == Answer::NeverTheMark) {
        arguments << QStringLiteral("--never-answer-type") << QStringLiteral("x-kde-passwordManagerHint");
    }
    for (const auto& format : formats) {
        // The counter is shared by the three functions that write here and never starts again, so
        // no copy overwrites the file of an earlier helper. A first call with two formats uses 1
        // and 2, the next copy begins at 3.
        const QString path = folder.filePath(QString::number(++m_copies));
        if (!writeFile(path, format.second)) {
            return false;
        }
        // Type and file alternate, in the order of the formats.
        arguments << format.first << path;
    }
    m_lastCopy = spawn(exe("CORVALA_WAYLAND_COPY_EXE"), arguments, environment(), Group::Own);
    // What a reader asked for before the owner said so counts too.
    m_lastCopyOutput.clear();
    return waitForOwner(m_lastCopy, &m_lastCopyOutput);
}

// Starts a helper with --hold and hands it to the caller, or null if the file could not be written
// or the helper never became owner. What it printed so far is in said; the caller reads the rest
// from the process. It does not become the last copy, so typesAskedOfLastCopy knows nothing of it.
QProcess* WaylandSession::copyWaylandHeld(const QString& text, QByteArray& said)
{
    const QDir folder(rootPath() + QStringLiteral("/copies"));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(QString::number(++m_copies));
    if (!writeFile(path, text.toUtf8())) {
        return nullptr;
    }
    QProcess* owner = spawn(exe("CORVALA_WAYLAND_COPY_EXE"),
                            {QStringLiteral("--hold"), QStringLiteral("text/plain;charset=utf-8"), path},
                            environment(),
                            Group::Own);
    return waitForOwner(owner, &said) ? owner : nullptr;
}

// Lets several helpers compete for the clipboard at the same time. All are started before the
// first is waited for, and they share one file, which they only read. True only if each ended
// normally and printed the line "burst".
bool WaylandSession::copyWaylandBurst(const QString& text, int selections, int clients)
{
    const QDir folder(rootPath() + QStringLiteral("/copies"));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(QString::number(++m_copies));
    if (!writeFile(path, text.toUtf8())) {
        return false;
    }
    QList<QProcess*> bursts;
    for (int i = 0; i < clients; ++i) {
        bursts.append(spawn(
            exe("CORVALA_WAYLAND_COPY_EXE"),
            {QStringLiteral("--burst"), QString::number(selections), QStringLiteral("text/plain;charset=utf-8"), path},
            environment(),
            Group::Own));
    }
    bool all = true;
    for (QProcess* burst : qAsConst(bursts)) {
        // all stands last on purpose: in front, one failure would skip the waits for the remaining
        // helpers and leave them running into the next steps of the test. Each helper has up to 60
        // seconds of its own.
        all = burst->waitForFinished(60000) && burst->exitStatus() == QProcess::NormalExit && burst->exitCode() == 0
            && burst->readAllStandardOutput().contains("burst\n") && all;
    }
    return all;
}

// Can be called repeatedly: new output is added to what was collected since the copy, so each call
// returns the full list so far. Types stand in the order they were asked for, and a type asked for
// twice appears twice.
QStringList WaylandSession::typesAskedOfLastCopy()
{
    if (m_lastCopy) {
        m_lastCopyOutput += m_lastCopy->readAllStandardOutput();
    }
    QStringList types;
    for (const QByteArray& line : m_lastCopyOutput.split('\n')) {
        // "asked " has 6 characters, so "asked text/plain" gives "text/plain". Other lines, such
        // as "owner", are passed over.
        if (line.startsWith("asked ")) {
            types.append(QString::fromUtf8(line.mid(6)));
        }
    }
    return types;
}
