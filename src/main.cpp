// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "App.h"
#include "AppContext.h"
#include "BuildConfig.h"
#include "CommandLine.h"
#include "DeploymentConfig.h"
#include "DisplayProbe.h"
#include "FileMessageHandler.h"
#include "InstanceChannel.h"
#include "InstanceGuard.h"
#include "MaskedFieldAccessible.h"
#include "SceneGraphChoice.h"
#include "Translations.h"
#include "UnixSignalBridge.h"

#include <QDebug>
#include <QIcon>
#include <QPointer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

const char HelpText[] = "Usage: corvala [OPTION]\n"
                        "Shortens the links you copy. Without an option, starts Corvala, or opens the window of\n"
                        "the Corvala that runs already.\n"
                        "\n"
                        "  --shorten      shorten the link on the clipboard now, whatever the patterns\n"
                        "  --restore      put the original of the last short link back on the clipboard\n"
                        "  --open         open the window\n"
                        "  --history      open the window on the History screen\n"
                        "  --settings     open the window on the Settings screen\n"
                        "  --autostart    start as at log-in: without a tray, wait for one quietly\n"
                        "  -h, --help     show this help and exit\n"
                        "  -v, --version  show the version and exit\n"
                        "\n"
                        "--shorten, --restore, --open, --history and --settings ask the Corvala that runs for you;\n"
                        "they exit "
                        "with status 0 once it has acted, with 1 when it has not (or none runs). Qt's own\n"
                        "options (-platform NAME, -style NAME, -display DISPLAY, ...) go to Qt.\n";

// Asks the running instance for the action and says on standard error why it was not taken; the
// exit status of the start.
int askRunningInstance(CommandLine::Action action, const QString& key)
{
    InstanceChannel::Request request = InstanceChannel::Request::Show;
    const char* option = "--open";
    const char* notRunning = "Corvala is not running.";
    switch (action) {
    case CommandLine::Action::History:
        request = InstanceChannel::Request::History;
        option = "--history";
        break;
    case CommandLine::Action::Settings:
        request = InstanceChannel::Request::Settings;
        option = "--settings";
        break;
    case CommandLine::Action::Shorten:
        request = InstanceChannel::Request::Shorten;
        option = "--shorten";
        notRunning = "Corvala is not running, so there is nothing to shorten.";
        break;
    case CommandLine::Action::Restore:
        request = InstanceChannel::Request::Restore;
        option = "--restore";
        notRunning = "Corvala is not running, so there is no link to restore.";
        break;
    default:
        break;
    }
    const auto timeout = request == InstanceChannel::Request::Shorten ? InstanceChannel::ShortenAnswerTimeout
                                                                      : InstanceChannel::DefaultAnswerTimeout;
    switch (InstanceChannel::ask(key, request, timeout)) {
    case InstanceChannel::Answer::Done:
        return 0;
    case InstanceChannel::Answer::NothingToDo:
        std::fputs("Corvala has no original link to restore.\n", stderr);
        break;
    case InstanceChannel::Answer::Failed:
        std::fputs(request == InstanceChannel::Request::Shorten
                       ? "Corvala could not shorten the link; its card and its log say why.\n"
                       : "Corvala could not open its window; its log says why.\n",
                   stderr);
        break;
    case InstanceChannel::Answer::NoLink:
        std::fputs("There is no link on the clipboard to shorten.\n", stderr);
        break;
    case InstanceChannel::Answer::AlreadyShort:
        std::fputs("The link on the clipboard is short already.\n", stderr);
        break;
    case InstanceChannel::Answer::Busy:
        std::fputs("Corvala is shortening another link; try again once it is done.\n", stderr);
        break;
    case InstanceChannel::Answer::Secret:
        std::fputs("A password manager marked the clipboard's text as a secret; Corvala leaves it alone.\n", stderr);
        break;
    case InstanceChannel::Answer::Unusable:
        std::fprintf(stderr, "%s\n", InstanceChannel::socketProblem(key).toLocal8Bit().constData());
        break;
    case InstanceChannel::Answer::NotRunning:
        std::fprintf(stderr, "%s\n", notRunning);
        break;
    case InstanceChannel::Answer::NotUnderstood:
        std::fprintf(
            stderr, "The running Corvala is an older version without %s; quit it and start Corvala again.\n", option);
        break;
    case InstanceChannel::Answer::NoAnswer:
        std::fputs("Corvala did not answer in time.\n", stderr);
        break;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object takes its own options out of argv; a restart passes them all again.
    const std::vector<char*> arguments(argv, argv + argc + 1);
    // First of all: no child process may inherit the access key.
    DeploymentConfig::takeSecretsFromEnvironment();
    // Before anything else: these answers need neither a display nor an application object.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(HelpText, stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("Corvala %s\n", CORVALA_APP_VERSION);
        return 0;
    case CommandLine::Action::UnknownOption:
        std::fprintf(stderr,
                     "Corvala does not know the option %s; \"corvala --help\" lists the options.\n",
                     commandLine.argument.constData());
        return 2;
    case CommandLine::Action::TwoActions:
        std::fprintf(stderr,
                     "Corvala takes one action at a time, and %s is a second one; \"corvala --help\" lists them.\n",
                     commandLine.argument.constData());
        return 2;
    default:
        break;
    }
    // Qt Quick renders through OpenGL ES where the platform offers it; under X11 (GLX) Qt keeps
    // the desktop GL context and the windows render the same.
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
    QCoreApplication::setOrganizationDomain(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setOrganizationName(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Corvala"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVALA_APP_VERSION));
    const bool autostart = commandLine.action == CommandLine::Action::Autostart;
    if (commandLine.action != CommandLine::Action::Start && !autostart) {
        // Never becomes the instance itself, and never logs: without an instance there is nothing
        // to act on.
        return askRunningInstance(commandLine.action, QCoreApplication::applicationName());
    }
    qInstallMessageHandler(fileMessageHandler);

    InstanceGuard guard(QCoreApplication::applicationName());
    const InstanceGuard::Result lock = guard.tryLock();
    if (lock == InstanceGuard::Result::Unusable) {
        qCritical().noquote() << guard.problemText();
        return 1;
    }
    if (lock == InstanceGuard::Result::HeldElsewhere) {
        // The running instance opens its window; a start from the menu should never do nothing. A
        // start at log-in finds it running and leaves it be.
        if (!autostart && !InstanceChannel::askToShow(QCoreApplication::applicationName())) {
            const QString problem = InstanceChannel::socketProblem(QCoreApplication::applicationName());
            if (!problem.isEmpty()) {
                qCritical().noquote() << problem;
                return 1;
            }
        }
        return 0;
    }

    // Corvala runs through XWayland there, and asks the desktop portal for its shortcut.
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#ifdef Q_OS_LINUX
    // A native Wayland client cannot watch the clipboard while another window has the focus,
    // so Corvala runs through XWayland unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && waylandSession) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
    // Qt would abort with advice to reinstall; say what is missing instead.
    const QString displayProblem = graphicalSessionProblem(argc, argv);
    if (!displayProblem.isEmpty()) {
        std::fprintf(stderr, "Corvala needs a graphical session: %s\n", displayProblem.toLocal8Bit().constData());
        return 1;
    }

    const bool softwareRendering = SceneGraphChoice::apply();
    int result = 0;
    {
        App app(argc, argv);
        // Before any window or tray text is made.
        Translations translations;
        translations.install(QLocale());
        // Before the first window: the API key field reaches screen readers masked.
        MaskedFieldAccessibility::install();
        // Matches the installed desktop entry (and the software centre's id), so desktops find the
        // icon and the name.
        QGuiApplication::setDesktopFileName(QStringLiteral("net.corvala.Corvala"));
        // Docks, task switchers and overviews show it (_NET_WM_ICON on X11); the theme's icon
        // wins where the desktop has one. The window class is the application's name, as the
        // desktop entry's StartupWMClass says.
        QGuiApplication::setWindowIcon(
            QIcon::fromTheme(QStringLiteral("corvala"), QIcon(QStringLiteral(":/icon/app/corvala.png"))));
        qInfo() << "Platform is" << QGuiApplication::platformName();
        if (softwareRendering) {
            qInfo() << "No GPU was found: Qt Quick draws the windows in software";
        }
        // SIGTERM and SIGINT end the event loop like a quit from the window, with exit code 0.
        UnixSignalBridge signalBridge;
        QObject::connect(
            &signalBridge, &UnixSignalBridge::terminationRequested, &app, [&signalBridge](int signalNumber) {
                const qint64 own = QCoreApplication::applicationPid();
                // The keyring's bus library ends the process with a signal of its own when the
                // session bus goes away; the log says so instead of a silent exit.
                const bool busGone = signalBridge.lastSenderPid() == own && !UnixSignalBridge::sessionBusAnswers();
                const QString reason
                    = UnixSignalBridge::reason(signalNumber, signalBridge.lastSenderPid(), own, busGone);
                if (busGone) {
                    qWarning().noquote() << reason;
                } else {
                    qInfo().noquote() << reason;
                }
                QCoreApplication::quit();
            });
        // Before the window loads: a start meanwhile finds the socket, and its request waits in it.
        InstanceChannel channel(QCoreApplication::applicationName(), nullptr);
        channel.listen();
        App::context()->setWaylandSession(waylandSession);
        App::context()->setStartedAtLogin(autostart);
        if (!app.initialize()) {
            return 1;
        }
        const QPointer<AppContext> context = App::context();
        channel.setHandler(
            [context](InstanceChannel::Request request, std::function<void(InstanceChannel::Outcome)> answer) {
                if (!context) {
                    answer(InstanceChannel::Outcome::Failed);
                    return;
                }
                context->takeRequest(request, std::move(answer));
            });
        QGuiApplication::setQuitOnLastWindowClosed(false);
        followDisplaySessionEnd(true);
        result = App::exec();
        followDisplaySessionEnd(false);
    }
    if (result == App::RestartExitCode) {
        // Same process, same arguments; the lock's descriptor closes on exec and the new image takes
        // the lock again.
        guard.unlock();
        DeploymentConfig::returnSecretsToEnvironment();
        ::execv("/proc/self/exe", arguments.data());
        qWarning() << "Cannot start again" << std::strerror(errno);
        return 1;
    }
    return result;
}
