#include "App.h"
#include "AppContext.h"
#include "BuildConfig.h"
#include "DisplayProbe.h"
#include "FileMessageHandler.h"
#include "InstanceChannel.h"
#include "InstanceGuard.h"
#include "SceneGraphChoice.h"
#include "UnixSignalBridge.h"

#include <QDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    // The application object takes its own options out of argv; a restart passes them all again.
    const std::vector<char*> arguments(argv, argv + argc + 1);
    // Qt Quick renders through OpenGL ES where the platform offers it; under X11 (GLX) Qt keeps
    // the desktop GL context and the windows render the same.
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
    QCoreApplication::setOrganizationDomain(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setOrganizationName(QStringLiteral(CORVALA_ORG_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Corvala"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVALA_APP_VERSION));
    qInstallMessageHandler(fileMessageHandler);

    InstanceGuard guard(QCoreApplication::applicationName());
    const InstanceGuard::Result lock = guard.tryLock();
    if (lock == InstanceGuard::Result::Unusable) {
        qCritical().noquote() << guard.problemText();
        return 1;
    }
    if (lock == InstanceGuard::Result::HeldElsewhere) {
        // The running instance opens its window; a start from the menu should never do nothing.
        InstanceChannel::askToShow(QCoreApplication::applicationName());
        return 0;
    }

#ifdef Q_OS_LINUX
    // A native Wayland client cannot watch the clipboard while another window has the focus,
    // so Corvala runs through XWayland unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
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
        // Matches the installed desktop entry, so desktops find the icon and the name.
        QGuiApplication::setDesktopFileName(QStringLiteral("corvala"));
        qInfo() << "Platform is" << QGuiApplication::platformName();
        if (softwareRendering) {
            qInfo() << "No GPU was found: Qt Quick draws the windows in software";
        }
        // SIGTERM and SIGINT end the event loop like a quit from the window, with exit code 0.
        UnixSignalBridge signalBridge;
        QObject::connect(&signalBridge, &UnixSignalBridge::terminationRequested, &app, &QCoreApplication::quit);
        // Before the window loads: a start meanwhile finds the socket, and its request waits in it.
        InstanceChannel channel(QCoreApplication::applicationName(), nullptr);
        channel.listen();
        QObject::connect(&channel, &InstanceChannel::showRequested, App::context(), &AppContext::showWindow);
        if (!app.initialize()) {
            return 1;
        }
        QGuiApplication::setQuitOnLastWindowClosed(false);
        result = App::exec();
    }
    if (result == App::RestartExitCode) {
        // Same process, same arguments; the lock's descriptor closes on exec and the new image takes
        // the lock again.
        guard.unlock();
        ::execv("/proc/self/exe", arguments.data());
        qWarning() << "Cannot start again" << std::strerror(errno);
        return 1;
    }
    return result;
}
