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

private:
    // The column "compositor", one row per compositor named.
    static void compositors(std::initializer_list<Compositor> rows);
    // Starts the current row's compositor with the stand-in; false (with the reason logged) if it
    // did not start.
    bool startSession(const QByteArray& script = QByteArray());
    // Corvala in the session, the deployment pinning Bitly on the stand-in, example.com in the
    // pattern list; true once it has started.
    bool startApp();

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
    m_app = m_session->startApp();
    if (!QTest::qWaitFor([this] { return m_session->appLog().contains("Info - Application started"); }, 30000)) {
        qWarning() << "Corvala did not start:" << m_session->appLog() << m_app->readAllStandardError();
        return false;
    }
    return true;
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
    for (const QByteArray& line : log.split('\n')) {
        QVERIFY2(!(line.contains("Warning - ") && line.contains(".qml")), line.constData());
    }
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
    compositors({Compositor::Mutter});
}

// Mutter hands a Wayland copy to Xwayland whichever window has the focus: Corvala sees it and the
// short link comes back to Wayland and X11 pastes alike.
void TestWaylandEndToEnd::waylandCopyComesBackShort()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    const QString link = QStringLiteral("https://docs.example.com/wayland?page=2&lang=en");
    QVERIFY(m_session->copyWayland(link));

    QTRY_VERIFY_WITH_TIMEOUT(m_session->pasteWayland().startsWith(QLatin1String("https://bit.ly/")), 20000);
    QCOMPARE(m_session->pasteX11(), m_session->pasteWayland());
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = QJsonDocument::fromJson(requests.constFirst()).object();
    const QJsonObject body = QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("long_url").toString(), link);
}

void TestWaylandEndToEnd::unmatchedWaylandCopyStaysAsItIs_data()
{
    compositors({Compositor::Mutter});
}

void TestWaylandEndToEnd::unmatchedWaylandCopyStaysAsItIs()
{
    QVERIFY(startSession());
    QVERIFY(startApp());
    const QString link = QStringLiteral("https://other.org/page");
    QVERIFY(m_session->copyWayland(link));
    // Corvala has looked at it, and left it.
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 20000);
    QCOMPARE(m_session->pasteWayland(), link);
    QCOMPARE(m_session->pasteX11(), link);
    QVERIFY(m_session->requests().isEmpty());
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
}

QTEST_GUILESS_MAIN(TestWaylandEndToEnd)
#include "tst_e2e_wayland.moc"
