#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/prctl.h>

namespace {

// Ends with the test: a test killed on its time limit must not leave an X server behind.
class SessionProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

QString exe(const char* variable)
{
    return qEnvironmentVariable(variable);
}

} // namespace

DesktopSession::~DesktopSession()
{
    // Newest first: the application before the tray host and the X server it needs.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }
}

QProcess*
DesktopSession::spawn(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    auto process = std::make_unique<SessionProcess>();
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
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

    // The X server picks a free display itself and tells it on standard output.
    QProcess* xserver = spawn(QStringLiteral("Xvfb"),
                              {QStringLiteral("-displayfd"),
                               QStringLiteral("1"),
                               QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(ScreenSize.width()).arg(ScreenSize.height()),
                               QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")},
                              QProcessEnvironment::systemEnvironment());
    QDeadlineTimer deadline(20000);
    while (!xserver->canReadLine() && xserver->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        xserver->waitForReadyRead(200);
    }
    const QString display = QString::fromLatin1(xserver->readLine()).trimmed();
    if (display.isEmpty()) {
        return QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xserver->readAllStandardError());
    }

    // The session bus is the private one of tests/with-keyring, with its Secret Service.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    m_environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // Clients started at once must find the server answering, not only its number chosen.
    deadline.setRemainingTime(20000);
    while (runX(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).trimmed().isEmpty()) {
        if (deadline.hasExpired() || xserver->state() == QProcess::NotRunning) {
            return QStringLiteral("the X server on :%1 does not answer").arg(display);
        }
        QTest::qWait(50);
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
    deadline.setRemainingTime(30000);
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
    return m_root.filePath(QStringLiteral("config/autostart/corvala.desktop"));
}

void DesktopSession::writeSettings(const QByteArray& ini)
{
    QDir().mkpath(QFileInfo(settingsPath()).path());
    QFile file(settingsPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(ini);
    }
}

QProcess* DesktopSession::startApp(const QString& api)
{
    QProcessEnvironment environment = m_environment;
    environment.insert(QStringLiteral("CORVALA_BITLY_API"), api);
    return spawn(exe("CORVALA_EXE"), {}, environment);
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
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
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
    // Without a compositing manager the window draws no shadow and is just its content.
    for (const Window& window : visibleAppWindows()) {
        if (window.geometry.size() == QSize(300, 468)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<DesktopSession::Window> DesktopSession::notificationPopup() const
{
    // The card sits 20 from the right of the desktop and 40 from its top.
    for (const Window& window : visibleAppWindows()) {
        if (window.geometry.right() + 1 == ScreenSize.width() - 20 && window.geometry.top() == 40) {
            return window;
        }
    }
    return std::nullopt;
}
