// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QmlWarnings.h"
#include "WaylandSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <initializer_list>
#include <memory>

#include <sys/prctl.h>

using Compositor = WaylandSession::Compositor;

// The real application in Wayland sessions of real compositors (KWin, sway, Mutter), each with
// Xwayland: copies and pastes made by native Wayland clients (wl-copy, wl-paste) and by X11 ones
// inside Xwayland, against the local stand-in of the shortening service.
//
// Each case runs over the compositors of its `_data()` table; startSession() starts the one of the
// current row, startApp() Corvala in it.
class TestWaylandEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void compositorOffersDataControl_data();
    void compositorOffersDataControl();
    void waylandCopyPastesOnWayland_data();
    void waylandCopyPastesOnWayland();
    void copyInSeveralFormats_data();
    void copyInSeveralFormats();
    void ownerThatNeverWritesHoldsTheClipboard_data();
    void ownerThatNeverWritesHoldsTheClipboard();
    void x11CopyPastesInsideXwayland_data();
    void x11CopyPastesInsideXwayland();
    void focusedX11CopyReachesWayland_data();
    void focusedX11CopyReachesWayland();
    void appRunsThroughXwayland_data();
    void appRunsThroughXwayland();
    void waylandCopyComesBackShort_data();
    void waylandCopyComesBackShort();
    void unmatchedWaylandCopyStaysAsItIs_data();
    void unmatchedWaylandCopyStaysAsItIs();
    void killedCompositorLeavesNothingRunning_data();
    void killedCompositorLeavesNothingRunning();
    void focusedX11CopyComesBackShortToWayland_data();
    void focusedX11CopyComesBackShortToWayland();
    void secretCopyIsNeverRead_data();
    void secretCopyIsNeverRead();
    void hugeCopyIsLeftAlone_data();
    void hugeCopyIsLeftAlone();
    void silentOwnerHoldsUpNothing_data();
    void silentOwnerHoldsUpNothing();
    void shortenOnDemandTakesAnyLink_data();
    void shortenOnDemandTakesAnyLink();
    void supersededReadLeavesTheOwnerItsPipe_data();
    void supersededReadLeavesTheOwnerItsPipe();
    void burstOfSelectionsLeavesCorvalaRunning_data();
    void burstOfSelectionsLeavesCorvalaRunning();
    void desktopWithoutDataControlSaysSo();

private:
    // The column "compositor", one row per compositor named.
    static void compositors(std::initializer_list<Compositor> rows);
    // Starts the current row's compositor with the stand-in; false (with the reason logged) if it
    // did not start.
    bool startSession(const QByteArray& script = QByteArray());
    // Corvala in the session, the deployment pinning Bitly on the stand-in, example.com in the
    // pattern list; true once it has started.
    bool startApp();
    // The log line that names how the current row's compositor is watched.
    QByteArray watchLine() const;
    // Copies `link` in a native Wayland application and waits for the short link to come back.
    // Empty when none came.
    QString copyAndAwaitShortLink(const QString& link);
    // The links the stand-in was asked to shorten, in order.
    QStringList requestedLinks() const;

    std::unique_ptr<WaylandSession> m_session;
    QProcess* m_app = nullptr;
};

void TestWaylandEndToEnd::compositors(std::initializer_list<Compositor> rows)
{
    QTest::addColumn<Compositor>("compositor");
    for (const Compositor compositor : rows) {
        QTest::newRow(qPrintable(WaylandSession::name(compositor))) << compositor;
    }
}

bool TestWaylandEndToEnd::startSession(const QByteArray& script)
{
    QFETCH(Compositor, compositor);
    m_session = std::make_unique<WaylandSession>(compositor);
    const QString failure = m_session->start(script, false);
    if (!failure.isEmpty()) {
        qWarning() << "The Wayland session did not start:" << failure;
        return false;
    }
    return true;
}

bool TestWaylandEndToEnd::startApp()
{
    m_session->writeSettings("[General]\n\n[clips]\n1\\url=example.com\nsize=1\n");
    // These sessions have no tray: started as at log-in, no window opens to take the focus.
    m_app = m_session->startApp(QStringLiteral("v4"), {QStringLiteral("--autostart")});
    if (!QTest::qWaitFor([this] { return m_session->appLog().contains("Info - Application started"); }, 30000)) {
        qWarning() << "Corvala did not start:" << m_session->appLog() << m_app->readAllStandardError();
        return false;
    }
    return true;
}

QByteArray TestWaylandEndToEnd::watchLine() const
{
    switch (m_session->compositor()) {
    case Compositor::KWin:
    case Compositor::Sway:
        return "Info - Clipboard watched through Wayland data-control (wlr)";
    case Compositor::Mutter:
    case Compositor::Weston:
        break;
    }
    return "Info - Clipboard watched through X11";
}

QString TestWaylandEndToEnd::copyAndAwaitShortLink(const QString& link)
{
    if (!m_session->copyWayland(link)) {
        return QString();
    }
    if (!QTest::qWaitFor([this] { return m_session->pasteWayland().startsWith(QLatin1String("https://bit.ly/")); },
                         20000)) {
        return QString();
    }
    const QString pasted = m_session->pasteWayland();
    return pasted.startsWith(QLatin1String("https://bit.ly/")) ? pasted : QString();
}

QStringList TestWaylandEndToEnd::requestedLinks() const
{
    QStringList links;
    for (const QByteArray& request : m_session->requests()) {
        const QJsonObject object = QJsonDocument::fromJson(request).object();
        const QJsonObject body = QJsonDocument::fromJson(object.value("body").toString().toUtf8()).object();
        links.append(body.value("long_url").toString());
    }
    return links;
}

void TestWaylandEndToEnd::initTestCase()
{
    // What a client forks into the background and leaves behind comes to this process, where the
    // end of the session finds it.
    QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
}

void TestWaylandEndToEnd::cleanup()
{
    if (!m_session) {
        return;
    }
    m_app = nullptr;
    const QStringList left = m_session->stop();
    // Read after the end: what Corvala writes as it quits counts too.
    const QByteArray log = m_session->appLog();
    m_session.reset();
    // Whatever happened, the token never reaches the log, no QML warning does, and nothing the
    // session started runs on.
    QVERIFY(!log.contains(DesktopSession::Token));
    const QByteArrayList warnings = qmlWarnings(log);
    QVERIFY2(warnings.isEmpty(), warnings.join('\n').constData());
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
}

void TestWaylandEndToEnd::compositorOffersDataControl_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// What a clipboard backend for Wayland needs: the wlroots or the standard data-control protocol.
void TestWaylandEndToEnd::compositorOffersDataControl()
{
    QVERIFY(startSession());
    const QStringList globals = m_session->globals();
    QVERIFY2(globals.contains(QStringLiteral("zwlr_data_control_manager_v1"))
                 || globals.contains(QStringLiteral("ext_data_control_manager_v1")),
             qPrintable(globals.join(QLatin1Char(' '))));
}

void TestWaylandEndToEnd::waylandCopyPastesOnWayland_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

void TestWaylandEndToEnd::waylandCopyPastesOnWayland()
{
    QVERIFY(startSession());
    const QString text
        = QStringLiteral("Wayland copy \u00e9t\u00e9 %1").arg(WaylandSession::name(m_session->compositor()));
    QVERIFY(m_session->copyWayland(text));
    QCOMPARE(m_session->pasteWayland(), text);
    QVERIFY(m_session->waylandTypes().contains(QStringLiteral("text/plain;charset=utf-8")));

    // A second copy replaces the first.
    QVERIFY(m_session->copyWayland(QStringLiteral("second")));
    QCOMPARE(m_session->pasteWayland(), QStringLiteral("second"));
}

void TestWaylandEndToEnd::copyInSeveralFormats_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// As a password manager copies: the text, and beside it the hint that it is a secret.
void TestWaylandEndToEnd::copyInSeveralFormats()
{
    QVERIFY(startSession());
    const QString text = QStringLiteral("correct horse battery staple");
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), text.toUtf8()},
                                           {QStringLiteral("x-kde-passwordManagerHint"), "secret"}}));
    const QStringList types = m_session->waylandTypes();
    QVERIFY2(types.contains(QStringLiteral("text/plain;charset=utf-8"))
                 && types.contains(QStringLiteral("x-kde-passwordManagerHint")),
             qPrintable(types.join(QLatin1Char(' '))));
    QCOMPARE(m_session->pasteWayland(QStringLiteral("text/plain;charset=utf-8")), text);
    QCOMPARE(m_session->pasteWayland(QStringLiteral("x-kde-passwordManagerHint")), QStringLiteral("secret"));

    // A copy larger than any single transfer comes whole. (Xwayland's windows see neither while no X11
    // window has the focus: bridging that is Corvala's own task.)
    QByteArray huge(3 * 1024 * 1024, 'x');
    huge.prepend("https://example.com/");
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), huge}}));
    QCOMPARE(m_session->pasteWayland(QStringLiteral("text/plain;charset=utf-8")).toUtf8(), huge);
}

void TestWaylandEndToEnd::ownerThatNeverWritesHoldsTheClipboard_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

void TestWaylandEndToEnd::ownerThatNeverWritesHoldsTheClipboard()
{
    QVERIFY(startSession());
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), "never sent"}},
                                          WaylandSession::Answer::Never));
    QVERIFY(m_session->waylandTypes().contains(QStringLiteral("text/plain;charset=utf-8")));
    // A reader waits for bytes that never come.
    QProcess paste;
    paste.setProcessEnvironment(m_session->environment());
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    QVERIFY(paste.waitForStarted());
    QVERIFY(!paste.waitForFinished(3000));
    paste.kill();
    paste.waitForFinished();
    QCOMPARE(paste.readAllStandardOutput(), QByteArray());
}

void TestWaylandEndToEnd::x11CopyPastesInsideXwayland_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

void TestWaylandEndToEnd::x11CopyPastesInsideXwayland()
{
    QVERIFY(startSession());
    const QString text = QStringLiteral("X11 copy \u00e9t\u00e9");
    QVERIFY(m_session->copyX11(text));
    QCOMPARE(m_session->pasteX11(), text);
}

void TestWaylandEndToEnd::focusedX11CopyReachesWayland_data()
{
    compositors({Compositor::KWin});
}

// KWin hands an X11 copy to Wayland clients only from the window with the focus.
void TestWaylandEndToEnd::focusedX11CopyReachesWayland()
{
    QVERIFY(startSession());
    const QString text = QStringLiteral("https://example.com/focused-x11-copy");
    QVERIFY(m_session->copyX11Focused(text));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->pasteWayland(), text, 15000);
    QCOMPARE(m_session->pasteX11(), text);
}

void TestWaylandEndToEnd::appRunsThroughXwayland_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

// Nothing chooses the platform for it: Corvala sees WAYLAND_DISPLAY and takes Xwayland.
void TestWaylandEndToEnd::appRunsThroughXwayland()
{
    QVERIFY(startSession());
    QVERIFY(!m_session->environment().contains(QStringLiteral("QT_QPA_PLATFORM")));
    QVERIFY(startApp());
    QVERIFY(m_session->appLog().contains("Info - Platform is \"xcb\""));
    QCOMPARE(m_app->state(), QProcess::Running);
}

void TestWaylandEndToEnd::waylandCopyComesBackShort_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

// KWin and sway tell Corvala of the copy through data-control, and it serves the short link to
// every paste; Mutter hands the copy to Xwayland whichever window has the focus. Either way one
// copy is looked at once and costs one request.
void TestWaylandEndToEnd::waylandCopyComesBackShort()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    const QString link = QStringLiteral("https://docs.example.com/wayland?page=2&lang=en");
    const QString shortLink = copyAndAwaitShortLink(link);
    QVERIFY2(!shortLink.isEmpty(), m_session->appLog().constData());
    QCOMPARE(requestedLinks(), QStringList{link});
    QCOMPARE(m_session->appLog().count("Clipboard text differs from previous"), 1);
    // Served to every paste until another copy replaces it.
    QCOMPARE(m_session->pasteWayland(), shortLink);
    QCOMPARE(m_session->pasteWayland(QStringLiteral("text/plain")), shortLink);
    QCOMPARE(m_session->pasteWayland(QStringLiteral("UTF8_STRING")), shortLink);
    // X11 applications: any on Mutter; on KWin the one with the focus, as KWin hands the clipboard
    // over. (sway serves X11 readers only while its own focus is on an Xwayland window, which this
    // headless seat without input devices never gives one.)
    if (m_session->compositor() == Compositor::Mutter) {
        QCOMPARE(m_session->pasteX11(), shortLink);
    } else if (m_session->compositor() == Compositor::KWin) {
        QTRY_COMPARE_WITH_TIMEOUT(m_session->pasteX11Focused(), shortLink, 20000);
    }
    // The own write is not looked at again, and the next copy is.
    QVERIFY(m_session->copyWayland(QStringLiteral("https://other.org/after")));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->appLog().count("Clipboard text differs from previous"), 2, 20000);
    QCOMPARE(requestedLinks(), QStringList{link});
}

void TestWaylandEndToEnd::unmatchedWaylandCopyStaysAsItIs_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

void TestWaylandEndToEnd::unmatchedWaylandCopyStaysAsItIs()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    const QString link = QStringLiteral("https://other.org/page");
    QVERIFY(m_session->copyWayland(link));
    // Corvala has looked at it, and left it.
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 20000);
    QCOMPARE(m_session->pasteWayland(), link);
    if (m_session->compositor() == Compositor::Mutter) {
        QCOMPARE(m_session->pasteX11(), link);
    }
    QVERIFY(m_session->requests().isEmpty());
}

void TestWaylandEndToEnd::supersededReadLeavesTheOwnerItsPipe_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// A copy is read while its owner is busy, and another copy comes meanwhile: the first read's pipe
// stays open until its owner has written, since an owner writing into a closed pipe dies of
// SIGPIPE unless it ignores it, and the clipboard with it.
void TestWaylandEndToEnd::supersededReadLeavesTheOwnerItsPipe()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    QByteArray said;
    QProcess* busy = m_session->copyWaylandHeld(QStringLiteral("https://example.com/busy-owner"), said);
    QVERIFY(busy);
    QTRY_VERIFY_WITH_TIMEOUT((said += busy->readAllStandardOutput()).contains("asked text/plain;charset=utf-8"), 20000);

    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), "words, no link"}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->typesAskedOfLastCopy(), QStringList{"text/plain;charset=utf-8"}, 20000);

    busy->write("\n");
    QVERIFY(busy->waitForFinished(20000));
    said += busy->readAllStandardOutput();
    QVERIFY2(said.contains("released\n"), said.constData());
    QVERIFY2(!said.contains("broken pipe"), said.constData());
    QCOMPARE(m_app->state(), QProcess::Running);
}

void TestWaylandEndToEnd::burstOfSelectionsLeavesCorvalaRunning_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// Clipboard managers and scripts can set thousands of selections in a moment: Corvala reads them to
// the end before acting, keeps its own requests few, and stays in the session that goes on.
void TestWaylandEndToEnd::burstOfSelectionsLeavesCorvalaRunning()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    QVERIFY(m_session->copyWaylandBurst(QStringLiteral("https://elsewhere.example.org/burst"), 1000, 3));
    QCOMPARE(m_app->state(), QProcess::Running);
    QVERIFY2(!m_session->appLog().contains("Lost the connection to the Wayland compositor"),
             m_session->appLog().constData());
    const QString shortLink = copyAndAwaitShortLink(QStringLiteral("https://docs.example.com/after-the-burst"));
    QVERIFY2(!shortLink.isEmpty(), m_session->appLog().constData());
    QCOMPARE(m_app->state(), QProcess::Running);
}

void TestWaylandEndToEnd::killedCompositorLeavesNothingRunning_data()
{
    compositors({Compositor::KWin, Compositor::Sway, Compositor::Mutter});
}

// The compositor ends without warning while Corvala and clients on both sides run: Corvala ends
// with its display instead of hanging, and the session's end still finds everything.
void TestWaylandEndToEnd::killedCompositorLeavesNothingRunning()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QVERIFY(m_session->copyWayland(QStringLiteral("held by a Wayland client")));
    QVERIFY(m_session->copyX11(QStringLiteral("held by an X11 client")));
    m_session->killCompositor();
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->compositorRunning(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->state(), QProcess::NotRunning, 20000);
    // Ended, not crashed, and saying why: through its Wayland connection, or through Qt's X11 one
    // where that one noticed first.
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    const QByteArray log = m_session->appLog();
    QVERIFY2(log.contains("Warning - The Wayland session has ended; Corvala quits.")
                 || log.contains("Warning - The X11 connection broke"),
             log.constData());
}

void TestWaylandEndToEnd::focusedX11CopyComesBackShortToWayland_data()
{
    compositors({Compositor::KWin});
}

// KWin hands the focused X11 window's copy to Wayland; Corvala, which also watches Xwayland's
// clipboard on X11 alone, sees it once, through data-control.
void TestWaylandEndToEnd::focusedX11CopyComesBackShortToWayland()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    const QString link = QStringLiteral("https://example.com/from-an-x11-window");
    QVERIFY(m_session->copyX11Focused(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->pasteWayland().startsWith(QLatin1String("https://bit.ly/")), 20000);
    QCOMPARE(requestedLinks(), QStringList{link});
    QCOMPARE(m_session->appLog().count("Clipboard text differs from previous"), 1);
}

void TestWaylandEndToEnd::secretCopyIsNeverRead_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// A password manager's copy: its hint is read, its text never is, and nothing of it is logged.
void TestWaylandEndToEnd::secretCopyIsNeverRead()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    const QByteArray secret = "https://example.com/login?password=hunter2-e2e";
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), secret},
                                           {QStringLiteral("x-kde-passwordManagerHint"), "secret"}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->typesAskedOfLastCopy(), QStringList{"x-kde-passwordManagerHint"}, 20000);
    // A mark offered and never told may hide a password as well: after the wait the text is left
    // alone, neither read nor logged.
    const QByteArray unsure = "https://example.com/login?password=untold-e2e";
    QVERIFY(m_session->copyWaylandFormats(
        {{QStringLiteral("text/plain;charset=utf-8"), unsure}, {QStringLiteral("x-kde-passwordManagerHint"), "secret"}},
        WaylandSession::Answer::NeverTheMark));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("The clipboard's owner did not answer within"), 20000);
    // The next copy is shortened as usual; the secrets never were.
    const QString link = QStringLiteral("https://example.com/after-the-secret");
    QVERIFY(!copyAndAwaitShortLink(link).isEmpty());
    QCOMPARE(requestedLinks(), QStringList{link});
    QVERIFY(!m_session->appLog().contains("hunter2"));
    QVERIFY(!m_session->appLog().contains("untold-e2e"));
}

void TestWaylandEndToEnd::hugeCopyIsLeftAlone_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// Only the first bytes of a huge copy are read; it is left as it is, and the next copy is shortened.
void TestWaylandEndToEnd::hugeCopyIsLeftAlone()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    QByteArray huge = "https://example.com/" + QByteArray(3 * 1024 * 1024, 'x');
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), huge}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->typesAskedOfLastCopy(), QStringList{"text/plain;charset=utf-8"}, 20000);
    const QString link = QStringLiteral("https://example.com/after-the-huge-copy");
    QVERIFY(!copyAndAwaitShortLink(link).isEmpty());
    QCOMPARE(requestedLinks(), QStringList{link});
    QCOMPARE(m_session->appLog().count("Clipboard text differs from previous"), 1);
}

void TestWaylandEndToEnd::silentOwnerHoldsUpNothing_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// An owner that offers a link and never writes it: Corvala does not wait for it, and the next copy
// is shortened at once.
void TestWaylandEndToEnd::silentOwnerHoldsUpNothing()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    QVERIFY(m_session->copyWaylandFormats({{QStringLiteral("text/plain;charset=utf-8"), "https://example.com/silent"}},
                                          WaylandSession::Answer::Never));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->typesAskedOfLastCopy(), QStringList{"text/plain;charset=utf-8"}, 20000);
    const QString link = QStringLiteral("https://example.com/after-the-silent-owner");
    QVERIFY(!copyAndAwaitShortLink(link).isEmpty());
    QCOMPARE(requestedLinks(), QStringList{link});
}

void TestWaylandEndToEnd::shortenOnDemandTakesAnyLink_data()
{
    compositors({Compositor::KWin, Compositor::Sway});
}

// "corvala --shorten", bound to a key where the desktop has no portal, shortens what the patterns
// leave alone.
void TestWaylandEndToEnd::shortenOnDemandTakesAnyLink()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    const QString link = QStringLiteral("https://other.org/shorten-me");
    QVERIFY(m_session->copyWayland(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 20000);
    QVERIFY(m_session->requests().isEmpty());
    QProcess* command = m_session->runCommand({QStringLiteral("--shorten")});
    QCOMPARE(command->state(), QProcess::NotRunning);
    QCOMPARE(command->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->pasteWayland().startsWith(QLatin1String("https://bit.ly/")), 20000);
    QCOMPARE(requestedLinks(), QStringList{link});
}

// Weston offers no data-control and hands Xwayland nothing while no X11 window has the focus:
// Corvala says so at start, in a card, in the window and in the log.
void TestWaylandEndToEnd::desktopWithoutDataControlSaysSo()
{
    m_session = std::make_unique<WaylandSession>(Compositor::Weston);
    const QString failure = m_session->start(QByteArray(), false);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(startApp());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains(watchLine()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Warning - The Wayland compositor offers no data-control"),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("On this desktop Corvala sees only copies made in X11 "
                                                          "applications"),
                             20000);
}

QTEST_GUILESS_MAIN(TestWaylandEndToEnd)
#include "tst_e2e_wayland.moc"
