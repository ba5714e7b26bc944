// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Ends with the test: a test killed on its time limit must not leave an X server behind.
class SessionProcess : public QProcess
{
public:
    explicit SessionProcess(bool ownGroup)
        : m_ownGroup(ownGroup)
    { }

    bool ownGroup() const { return m_ownGroup; }
    // The process's number, kept after it has ended: its group may outlive it.
    qint64 pid = 0;

protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (m_ownGroup) {
            ::setpgid(0, 0);
        }
    }

private:
    bool m_ownGroup;
};

QString exe(const char* variable)
{
    return qEnvironmentVariable(variable);
}

// Standard output of a short command, or empty if it does not end in time.
QString run(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

enum class Relation {
    Parent = 1,
    Group = 2,
};

// The processes whose parent or process group is `id` and that have not ended, by number, each
// with its name. Ended ones whose parent has not collected them yet count as ended.
QMap<qint64, QString> liveProcesses(Relation relation, qint64 id)
{
    QMap<qint64, QString> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "PID (NAME) STATE PPID PGRP ...", where the name may hold spaces and parentheses.
        const QByteArray stat = file.readAll();
        const int nameEnd = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
        if (nameEnd < 0 || fields.size() < 3 || fields.at(static_cast<int>(relation)).toLongLong() != id
            || fields.at(0) == "Z") {
            continue;
        }
        const int nameStart = stat.indexOf('(');
        processes.insert(pid, QString::fromLocal8Bit(stat.mid(nameStart + 1, nameEnd - nameStart - 1)));
    }
    return processes;
}

QStringList described(const QMap<qint64, QString>& processes)
{
    QStringList lines;
    for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
        lines.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    }
    return lines;
}

} // namespace

DesktopSession::~DesktopSession()
{
    stop();
}

QStringList DesktopSession::stop()
{
    QStringList left;
    // Newest first: the application before the tray host and the X server it needs.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        auto& process = static_cast<SessionProcess&>(**it);
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.pid), SIGTERM);
            // One a test stopped on purpose (an owner that never answers) must see the signal too.
            ::kill(static_cast<pid_t>(process.pid), SIGCONT);
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
        if (process.state() != QProcess::NotRunning) {
            left.append(QStringLiteral("%1 %2").arg(process.pid).arg(process.program()));
        }
        if (process.ownGroup() && process.pid > 0) {
            // What it started and left behind: an X server, a background copy.
            ::kill(-static_cast<pid_t>(process.pid), SIGKILL);
            QMap<qint64, QString> members;
            if (!QTest::qWaitFor([&] { return (members = liveProcesses(Relation::Group, process.pid)).isEmpty(); },
                                 5000)) {
                left += described(members);
            }
        }
    }
    m_processes.clear();

    // Every process of the session has ended: a child of this process still running is one a
    // client left behind (this process collects the session's orphans when it is their subreaper).
    const QMap<qint64, QString> orphans = liveProcesses(Relation::Parent, ::getpid());
    for (auto it = orphans.cbegin(); it != orphans.cend(); ++it) {
        ::kill(static_cast<pid_t>(it.key()), SIGKILL);
    }
    left += described(orphans);
    return left;
}

QProcess* DesktopSession::spawn(const QString& program,
                                const QStringList& arguments,
                                const QProcessEnvironment& environment,
                                Group group)
{
    auto process = std::make_unique<SessionProcess>(group == Group::Own);
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    process->pid = process->processId();
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QString DesktopSession::start(const QByteArray& script, bool withTray)
{
    if (!m_root.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    const QDir root(m_root.path());
    for (const char* folder : {"home", "config", "data", "cache", "runtime", "tmp", "standin"}) {
        root.mkpath(QString::fromLatin1(folder));
    }
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The session bus is the private one of tests/with-keyring, with its Secret Service.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString failure = startDisplay(m_environment);
    if (!failure.isEmpty()) {
        return failure;
    }

    if (withTray) {
        const QString failure = startTray();
        if (!failure.isEmpty()) {
            return failure;
        }
    }

    const QString standinDir = root.filePath(QStringLiteral("standin"));
    m_recordPath = root.filePath(QStringLiteral("standin/requests.jsonl"));
    QStringList arguments{QStringLiteral("--make-cert"),
                          standinDir,
                          QStringLiteral("--token"),
                          QString::fromLatin1(Token),
                          QStringLiteral("--record"),
                          m_recordPath};
    if (!script.isEmpty()) {
        const QString scriptPath = root.filePath(QStringLiteral("standin/script.json"));
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) {
            return QStringLiteral("cannot write the script");
        }
        arguments << QStringLiteral("--script") << scriptPath;
    }
    QProcess* standin = spawn(exe("CORVALA_STANDIN_EXE"), arguments, QProcessEnvironment::systemEnvironment());
    const QDeadlineTimer deadline(30000);
    while (!standin->canReadLine() && standin->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        standin->waitForReadyRead(200);
    }
    const QString port = QString::fromLatin1(standin->readLine()).trimmed();
    if (port.isEmpty()) {
        return QStringLiteral("the stand-in did not start: ") + QString::fromLocal8Bit(standin->readAllStandardError());
    }
    m_standInUrl = QStringLiteral("https://127.0.0.1:") + port;
    m_environment.insert(QStringLiteral("CORVALA_BITLY_TOKEN"), QString::fromLatin1(Token));
    m_environment.insert(QStringLiteral("CORVALA_BITLY_HOST"), QStringLiteral("127.0.0.1:") + port);
    m_environment.insert(QStringLiteral("CORVALA_CA_CERTS"), standinDir + QStringLiteral("/cert.pem"));
    return QString();
}

QString DesktopSession::startDisplay(QProcessEnvironment& environment)
{
    QString display;
    const QString failure = startXServer(display);
    environment.insert(QStringLiteral("DISPLAY"), display);
    return failure;
}

QString DesktopSession::startXServer(QString& display)
{
    // The X server picks a free display itself and tells it on standard output. It must not reset
    // when its last client leaves: a client connecting meanwhile (the application starting again,
    // a tray host after the readiness check) would find no display.
    QProcess* xserver = spawn(QStringLiteral("Xvfb"),
                              {QStringLiteral("-displayfd"),
                               QStringLiteral("1"),
                               QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(ScreenSize.width()).arg(ScreenSize.height()),
                               QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"),
                               QStringLiteral("-noreset")},
                              QProcessEnvironment::systemEnvironment());
    QDeadlineTimer deadline(20000);
    while (!xserver->canReadLine() && xserver->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        xserver->waitForReadyRead(200);
    }
    const QString number = QString::fromLatin1(xserver->readLine()).trimmed();
    if (number.isEmpty()) {
        return QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xserver->readAllStandardError());
    }
    m_xserver = xserver;

    // Clients started at once must find the server answering, not only its number chosen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
    deadline.setRemainingTime(20000);
    while (run(environment, QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).trimmed().isEmpty()) {
        if (deadline.hasExpired() || xserver->state() == QProcess::NotRunning) {
            return QStringLiteral("the X server on :%1 does not answer").arg(number);
        }
        QTest::qWait(50);
    }
    display = QLatin1Char(':') + number;
    return QString();
}

bool DesktopSession::killXServer()
{
    if (!m_xserver || m_xserver->state() != QProcess::Running) {
        return false;
    }
    m_xserver->kill();
    return m_xserver->waitForFinished(10000);
}

QString DesktopSession::startTray()
{
    const QStringList trayArguments{QStringLiteral("--edge"),
                                    QStringLiteral("top"),
                                    QStringLiteral("--align"),
                                    QStringLiteral("right"),
                                    QStringLiteral("--widthtype"),
                                    QStringLiteral("pixel"),
                                    QStringLiteral("--width"),
                                    QStringLiteral("120"),
                                    QStringLiteral("--height"),
                                    QStringLiteral("32"),
                                    QStringLiteral("--SetDockType"),
                                    QStringLiteral("true")};
    // A tray host that gives up while the new X server settles gets two more chances.
    QProcess* tray = spawn(QStringLiteral("trayer"), trayArguments, m_environment);
    int trayStarts = 1;
    QDeadlineTimer deadline(30000);
    while (
        runX(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^panel$")})
            .isEmpty()) {
        if (tray->state() == QProcess::NotRunning && trayStarts < 3 && !deadline.hasExpired()) {
            qWarning() << "The tray host ended, starting it again:" << tray->readAllStandardError();
            tray = spawn(QStringLiteral("trayer"), trayArguments, m_environment);
            ++trayStarts;
        } else if (deadline.hasExpired() || tray->state() == QProcess::NotRunning) {
            return QStringLiteral("the tray host did not start on %1: %2")
                .arg(m_environment.value(QStringLiteral("DISPLAY")),
                     QString::fromLocal8Bit(tray->readAllStandardError()));
        }
        QTest::qWait(50);
    }

    return QString();
}

QString DesktopSession::startStatusNotifierPanel(bool ownScreen)
{
    QProcessEnvironment environment = m_environment;
    if (ownScreen) {
        QString display;
        const QString failure = startXServer(display);
        if (!failure.isEmpty()) {
            return failure;
        }
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    // Neither the accessibility bus nor dconf, which the bus would start and keep for later cases.
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    // One panel holding only the status tray: no other plugin to load, nothing else on screen.
    const QString channels = m_root.filePath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml"));
    QDir().mkpath(channels);
    QFile channel(channels + QStringLiteral("/xfce4-panel.xml"));
    if (!channel.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || channel.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)") < 0) {
        return QStringLiteral("cannot write the panel's settings");
    }
    channel.close();

    // The panel reads its settings from xfconfd. Started by the bus, it would read the folders of the
    // bus's environment and live on into the next case; started here, it reads this session's and
    // ends with it.
    QString xfconfd;
    QFile service(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                         QStringLiteral("dbus-1/services/org.xfce.Xfconf.service")));
    if (service.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : service.readAll().split('\n')) {
            if (line.startsWith("Exec=")) {
                xfconfd = QString::fromLocal8Bit(line.mid(5).trimmed());
            }
        }
    }
    if (xfconfd.isEmpty()) {
        return QStringLiteral("xfconf is not installed");
    }
    QProcess* settings = spawn(xfconfd, {}, environment);
    if (!waitForBusName(QStringLiteral("org.xfce.Xfconf"), 20000)) {
        return QStringLiteral("xfconfd did not start: ") + QString::fromLocal8Bit(settings->readAllStandardError());
    }

    // No window manager runs here, and no session manager: the panel waits for neither.
    QProcess* panel = spawn(QStringLiteral("xfce4-panel"),
                            {QStringLiteral("--disable-wm-check"), QStringLiteral("--sm-client-disable")},
                            environment);
    const QDeadlineTimer deadline(30000);
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    while (busCall(watcher,
                   QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                   {watcher, QStringLiteral("IsStatusNotifierHostRegistered")})
           != QLatin1String("(<true>,)")) {
        if (deadline.hasExpired() || panel->state() == QProcess::NotRunning) {
            return QStringLiteral("xfce4-panel hosts no StatusNotifierItems: ")
                + QString::fromLocal8Bit(panel->readAllStandardError());
        }
        QTest::qWait(50);
    }
    return QString();
}

QString DesktopSession::busCall(const QString& service,
                                const QString& path,
                                const QString& method,
                                const QStringList& arguments) const
{
    return gdbus(QStringList{QStringLiteral("call"),
                             QStringLiteral("--session"),
                             QStringLiteral("--dest"),
                             service,
                             QStringLiteral("--object-path"),
                             path,
                             QStringLiteral("--method"),
                             method}
                 + arguments);
}

QStringList DesktopSession::registeredStatusNotifierItems() const
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QString reply = busCall(watcher,
                                  QStringLiteral("/StatusNotifierWatcher"),
                                  QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                  {watcher, QStringLiteral("RegisteredStatusNotifierItems")});
    // gdbus prints the list as (<['first', 'second']>,); bus names and paths hold no quotes.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    QStringList items;
    auto it = quoted.globalMatch(reply);
    while (it.hasNext()) {
        items.append(it.next().captured(1));
    }
    return items;
}

bool DesktopSession::waitForBusName(const QString& name, int timeout) const
{
    const QStringList hasOwner{QStringLiteral("call"),
                               QStringLiteral("--session"),
                               QStringLiteral("--dest"),
                               QStringLiteral("org.freedesktop.DBus"),
                               QStringLiteral("--object-path"),
                               QStringLiteral("/org/freedesktop/DBus"),
                               QStringLiteral("--method"),
                               QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                               name};
    return QTest::qWaitFor([&] { return gdbus(hasOwner) == QLatin1String("(true,)"); }, timeout);
}

QString DesktopSession::gdbus(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(QStringLiteral("gdbus"), arguments);
    // Events keep flowing meanwhile: the test itself may be the one that answers.
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 10000)
        || process.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString DesktopSession::settingsPath() const
{
    return m_root.filePath(QStringLiteral("config/corvala.net/Corvala.ini"));
}

QString DesktopSession::autostartPath() const
{
    return m_root.filePath(QStringLiteral("config/autostart/net.corvala.Corvala.desktop"));
}

void DesktopSession::writeSettings(const QByteArray& ini)
{
    QDir().mkpath(QFileInfo(settingsPath()).path());
    QFile file(settingsPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(ini);
    }
}

QProcess* DesktopSession::startApp(const QString& api, const QStringList& arguments)
{
    QProcessEnvironment environment = m_environment;
    environment.insert(QStringLiteral("CORVALA_BITLY_API"), api);
    return spawn(exe("CORVALA_EXE"), arguments, environment);
}

QProcess* DesktopSession::startUnconfiguredApp()
{
    QProcessEnvironment environment = m_environment;
    environment.remove(QStringLiteral("CORVALA_BITLY_TOKEN"));
    environment.remove(QStringLiteral("CORVALA_BITLY_HOST"));
    return spawn(exe("CORVALA_EXE"), {}, environment);
}

QProcess* DesktopSession::startServiceApp(const QString& kind)
{
    QProcessEnvironment environment = m_environment;
    environment.remove(QStringLiteral("CORVALA_BITLY_TOKEN"));
    environment.remove(QStringLiteral("CORVALA_BITLY_HOST"));
    environment.insert(QStringLiteral("CORVALA_SERVICE"), kind);
    environment.insert(QStringLiteral("CORVALA_SERVICE_URL"), m_standInUrl);
    environment.insert(QStringLiteral("CORVALA_SERVICE_KEY"), QString::fromLatin1(Token));
    return spawn(exe("CORVALA_EXE"), {}, environment);
}

QProcess* DesktopSession::runCommand(const QStringList& arguments)
{
    QProcess* command = spawn(exe("CORVALA_EXE"), arguments, m_environment);
    command->waitForFinished(30000);
    return command;
}

QByteArray DesktopSession::appLog() const
{
    QFile log(m_root.filePath(QStringLiteral("data/corvala.net/Corvala/Corvala.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool DesktopSession::appStarted() const
{
    return appLog().contains("Info - Application started") && trayIcon().has_value();
}

QList<QByteArray> DesktopSession::requests() const
{
    QFile record(m_recordPath);
    if (!record.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QByteArray> lines = record.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

QString DesktopSession::runX(const QString& program, const QStringList& arguments) const
{
    return run(m_environment, program, arguments);
}

bool DesktopSession::copy(const QString& text)
{
    // xclip serves the selection until another client takes it; the session ends it at the latest.
    QProcess* xclip = spawn(
        QStringLiteral("xclip"),
        {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")},
        m_environment);
    xclip->waitForStarted();
    xclip->write(text.toUtf8());
    xclip->closeWriteChannel();
    // Copies follow one another in order only once each has taken the clipboard (or already
    // lost it to Corvala's short link, which ends xclip).
    return QTest::qWaitFor([&] { return xclip->state() == QProcess::NotRunning || clipboard() == text; }, 10000);
}

bool DesktopSession::copyNeverAnswering(const QString& text)
{
    QProcess* owner
        = spawn(exe("CORVALA_X11_FOCUSED_COPY_EXE"), {QStringLiteral("--never-answer"), text}, m_environment);
    QByteArray said;
    return QTest::qWaitFor(
               [&] {
                   said += owner->readAllStandardOutput();
                   return said.contains("owner\n") || owner->state() == QProcess::NotRunning;
               },
               20000)
        && said.contains("owner\n");
}

QString DesktopSession::clipboard() const
{
    return runX(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
}

void DesktopSession::click(QPoint point, int button) const
{
    runX(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"),
          QString::number(point.x()),
          QString::number(point.y()),
          QStringLiteral("click"),
          QString::number(button)});
}

void DesktopSession::movePointer(QPoint point) const
{
    runX(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void DesktopSession::drag(QPoint from, QPoint to) const
{
    QStringList arguments{QStringLiteral("mousemove"),
                          QString::number(from.x()),
                          QString::number(from.y()),
                          QStringLiteral("mousedown"),
                          QStringLiteral("1")};
    constexpr int Steps = 8;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = from + (to - from) * step / Steps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    runX(QStringLiteral("xdotool"), arguments);
}

void DesktopSession::type(const QString& text) const
{
    runX(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void DesktopSession::key(const QString& name) const
{
    runX(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
}

QList<DesktopSession::Window> DesktopSession::visibleAppWindows() const
{
    QList<Window> windows;
    const QStringList ids = runX(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"),
                                  QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--class"),
                                  QStringLiteral("^Corvala$")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression field(QStringLiteral("^(X|Y|WIDTH|HEIGHT)=(-?\\d+)$"),
                                          QRegularExpression::MultilineOption);
    for (const QString& id : ids) {
        const QString shell
            = runX(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QMap<QString, int> values;
        auto it = field.globalMatch(shell);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            values.insert(match.captured(1), match.captured(2).toInt());
        }
        if (values.size() == 4) {
            windows.append({id, QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"])});
        }
    }
    return windows;
}

std::optional<DesktopSession::Window> DesktopSession::trayIcon() const
{
    for (const Window& window : visibleAppWindows()) {
        if (window.geometry.width() <= 64 && window.geometry.height() <= 64) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<DesktopSession::Window> DesktopSession::mainWindow() const
{
    // Without a compositing manager the window draws no shadow and is just its content: 300 wide,
    // 468 high or as much taller as the user made it.
    for (const Window& window : visibleAppWindows()) {
        if (window.geometry.width() == 300 && window.geometry.height() >= 468) {
            return window;
        }
    }
    return std::nullopt;
}

QString DesktopSession::windowProperties(const QString& id, const QStringList& names) const
{
    return runX(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), id} + names);
}

std::optional<DesktopSession::Window> DesktopSession::notificationPopup() const
{
    // The card goes where the tray is: known by its size, 328 wide, with or without the shadow's
    // margins, and lower than any other window of the application's.
    for (const Window& window : visibleAppWindows()) {
        const QSize size = window.geometry.size();
        if (size.width() >= 328 && size.width() <= 400 && size.height() >= 60 && size.height() <= 260) {
            return window;
        }
    }
    return std::nullopt;
}
