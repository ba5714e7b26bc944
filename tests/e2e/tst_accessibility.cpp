// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"
#include "QmlWarnings.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// The desktop with the accessibility bus a screen reader listens on: at-spi-bus-launcher on the
// session's private bus, and Qt's bridge turned on for the application.
class AccessibleSession : public DesktopSession
{
protected:
    QString startDisplay(QProcessEnvironment& environment) override
    {
        const QString failure = DesktopSession::startDisplay(environment);
        if (!failure.isEmpty()) {
            return failure;
        }
        // Neither dconf nor GNOME's settings: the launcher reads them, and they would outlive the test.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        QProcess* launcher = spawn(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                   {QStringLiteral("--launch-immediately")},
                                   environment,
                                   Group::Own);
        if (!waitForBusName(QStringLiteral("org.a11y.Bus"), 20000)) {
            return QStringLiteral("the accessibility bus did not start: ")
                + QString::fromLocal8Bit(launcher->readAllStandardError());
        }
        // Qt reads the bus's address from the root window at once; asked over the session bus, it
        // may register the application before its connection is up, and then never does.
        const QString reply = gdbus({QStringLiteral("call"),
                                     QStringLiteral("--session"),
                                     QStringLiteral("--dest"),
                                     QStringLiteral("org.a11y.Bus"),
                                     QStringLiteral("--object-path"),
                                     QStringLiteral("/org/a11y/bus"),
                                     QStringLiteral("--method"),
                                     QStringLiteral("org.a11y.Bus.GetAddress")});
        static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
        const QString address = quoted.match(reply).captured(1);
        if (address.isEmpty()) {
            return QStringLiteral("the accessibility bus has no address: ") + reply;
        }
        QProcess xprop;
        xprop.setProcessEnvironment(environment);
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"),
                     QStringLiteral("-f"),
                     QStringLiteral("AT_SPI_BUS"),
                     QStringLiteral("8s"),
                     QStringLiteral("-set"),
                     QStringLiteral("AT_SPI_BUS"),
                     address});
        if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) {
            return QStringLiteral("cannot publish the accessibility bus on the display");
        }
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return QString();
    }
};

} // namespace

// Corvala as a screen reader sees it and drives it: through the AT-SPI tree (the driver
// tests/e2e/screen-reader.py), with the keyboard only to type into a field and for the focus order.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlHasRoleNameAndAction_data();
    void everyControlHasRoleNameAndAction();
    void screenReaderPath();
    void cardReachesTheTree();
    void tabFollowsTheScreen_data();
    void tabFollowsTheScreen();

private:
    bool startDesktop(const QByteArray& extraSettings = QByteArray(), bool pinned = true);
    // Runs the driver with `arguments`; its standard output, or a failure with its words.
    bool reader(const QStringList& arguments, QString* output = nullptr);
    // The driver listening for an announcement by an object of `role` that says `text`; null
    // unless it listens.
    std::unique_ptr<QProcess> listen(const QString& role, const QString& text);
    // True once the listener heard it.
    static bool heard(QProcess& listener);
    bool settingsContain(const QByteArray& text) const;
    // The pattern list as the application stored it.
    QStringList patterns() const;
    // Shortens one link through the stand-in, so the history has a row; the short link.
    QString shortenOne(const QString& link);

    std::unique_ptr<AccessibleSession> m_session;
};

void TestAccessibility::init()
{
    m_session = std::make_unique<AccessibleSession>();
}

void TestAccessibility::cleanup()
{
    if (m_session) {
        const QByteArrayList warnings = qmlWarnings(m_session->appLog());
        QVERIFY2(warnings.isEmpty(), warnings.join('\n').constData());
        const QStringList left = m_session->stop();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }
    m_session.reset();
}

bool TestAccessibility::startDesktop(const QByteArray& extraSettings, bool pinned)
{
    const QString failure = m_session->start();
    if (!failure.isEmpty()) {
        qWarning() << "The desktop did not start:" << failure;
        return false;
    }
    m_session->writeSettings("[General]\nservice_worked=true\n" + extraSettings
                             + "\n[clips]\n1\\url=example.com\n2\\url=example.org\nsize=2\n");
    if (pinned) {
        m_session->startApp();
    } else {
        m_session->startUnconfiguredApp();
    }
    if (!QTest::qWaitFor([this] { return m_session->appStarted(); }, 30000)) {
        qWarning() << "Corvala did not start:" << m_session->appLog();
        return false;
    }
    // Opened as a panel button would; the window then has the keyboard.
    QProcess* open = m_session->runCommand({QStringLiteral("--open")});
    if (open->exitCode() != 0 || !QTest::qWaitFor([this] { return m_session->mainWindow().has_value(); }, 10000)) {
        qWarning() << "The window did not open:" << open->readAllStandardError();
        return false;
    }
    return true;
}

bool TestAccessibility::reader(const QStringList& arguments, QString* output)
{
    QProcess driver;
    driver.setProcessEnvironment(m_session->environment());
    // "-B": no compiled copy of the driver is left in the source tree.
    driver.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-B"), qEnvironmentVariable("CORVALA_SCREEN_READER")} + arguments);
    if (!driver.waitForFinished(120000)) {
        driver.kill();
        driver.waitForFinished();
        qWarning() << "The screen reader's" << arguments << "did not end";
        return false;
    }
    const QString out = QString::fromUtf8(driver.readAllStandardOutput());
    if (output) {
        *output = out;
    }
    if (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
        qWarning().noquote() << "The screen reader's" << arguments.join(QLatin1Char(' ')) << "failed:\n"
                             << QString::fromUtf8(driver.readAllStandardError()) << out;
        return false;
    }
    return true;
}

std::unique_ptr<QProcess> TestAccessibility::listen(const QString& role, const QString& text)
{
    auto listener = std::make_unique<QProcess>();
    listener->setProcessEnvironment(m_session->environment());
    listener->start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-B"), qEnvironmentVariable("CORVALA_SCREEN_READER"), QStringLiteral("listen"), role, text});
    if (!QTest::qWaitFor([&] { return listener->canReadLine() || listener->state() == QProcess::NotRunning; }, 30000)
        || listener->readLine() != "ready\n") {
        qWarning() << "The listener did not start:" << listener->readAllStandardError();
        return nullptr;
    }
    return listener;
}

bool TestAccessibility::heard(QProcess& listener)
{
    if (!listener.waitForFinished(60000) || listener.exitCode() != 0) {
        qWarning() << "Not heard:" << listener.readAllStandardError();
        return false;
    }
    return true;
}

bool TestAccessibility::settingsContain(const QByteArray& text) const
{
    QFile ini(m_session->settingsPath());
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains(text);
}

QStringList TestAccessibility::patterns() const
{
    QSettings ini(m_session->settingsPath(), QSettings::IniFormat);
    QStringList list;
    const int size = ini.beginReadArray(QStringLiteral("clips"));
    for (int i = 0; i < size; ++i) {
        ini.setArrayIndex(i);
        list.append(ini.value(QStringLiteral("url")).toString());
    }
    ini.endArray();
    return list;
}

QString TestAccessibility::shortenOne(const QString& link)
{
    if (!m_session->copy(link)
        || !QTest::qWaitFor([&] { return m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")); },
                            15000)) {
        return QString();
    }
    return m_session->clipboard();
}

// Each screen, reached through the tree itself, holds no control without a role and a name, nor
// a push button without an action, and holds the controls named here.
void TestAccessibility::everyControlHasRoleNameAndAction_data()
{
    QTest::addColumn<QStringList>("way");
    QTest::addColumn<QStringList>("names");
    // With the service pinned by the deployment, or chosen in the window.
    QTest::addColumn<bool>("pinned");

    QTest::newRow("patterns") << QStringList{}
                              << QStringList{QStringLiteral("Shortening"),
                                             QStringLiteral("Close window"),
                                             QStringLiteral("Add website"),
                                             QStringLiteral("example.com"),
                                             QStringLiteral("Menu for example.com"),
                                             QStringLiteral("Donate"),
                                             QStringLiteral("History"),
                                             QStringLiteral("Settings"),
                                             QStringLiteral("Quit Corvala")}
                              << true;
    QTest::newRow("row menu") << QStringList{QStringLiteral("Menu for example.org")}
                              << QStringList{QStringLiteral("Edit website"), QStringLiteral("Delete")} << true;
    QTest::newRow("pattern editor") << QStringList{QStringLiteral("Add website")}
                                    << QStringList{QStringLiteral("Cancel"), QStringLiteral("Address")} << true;
    QTest::newRow("settings") << QStringList{QStringLiteral("Settings")}
                              << QStringList{QStringLiteral("Back"),
                                             QStringLiteral("Shortening service"),
                                             QStringLiteral("Start on login"),
                                             QStringLiteral("Show notifications")}
                              << true;
    QTest::newRow("service") << QStringList{QStringLiteral("Settings"), QStringLiteral("Shortening service")}
                             << QStringList{QStringLiteral("Back"),
                                            QStringLiteral("Service"),
                                            QStringLiteral("API key"),
                                            QStringLiteral("Custom domain"),
                                            QStringLiteral("Show"),
                                            QStringLiteral("Test")}
                             << false;
    QTest::newRow("history") << QStringList{QStringLiteral("History")}
                             << QStringList{QStringLiteral("Back"),
                                            QStringLiteral("Clear history"),
                                            QStringLiteral("Search links"),
                                            QStringLiteral("Shortened links")}
                             << true;
    QTest::newRow("history row menu") << QStringList{QStringLiteral("History"), QStringLiteral("Menu for SHORT")}
                                      << QStringList{QStringLiteral("Copy short link"),
                                                     QStringLiteral("Copy original link"),
                                                     QStringLiteral("Open short link"),
                                                     QStringLiteral("Show QR code"),
                                                     QStringLiteral("Delete")}
                                      << true;
    QTest::newRow("QR code") << QStringList{QStringLiteral("History"),
                                            QStringLiteral("Menu for SHORT"),
                                            QStringLiteral("Show QR code")}
                             << QStringList{QStringLiteral("QR code"), QStringLiteral("QR code of SHORT")} << true;
    QTest::newRow("clear question") << QStringList{QStringLiteral("History"), QStringLiteral("Clear history")}
                                    << QStringList{QStringLiteral("Cancel"), QStringLiteral("Clear")} << true;
}

void TestAccessibility::everyControlHasRoleNameAndAction()
{
    QFETCH(QStringList, way);
    QFETCH(QStringList, names);
    QFETCH(bool, pinned);

    QVERIFY(startDesktop(QByteArray(), pinned));
    // The history holds a row; SHORT stands for its short link.
    const QString shortLink
        = pinned ? shortenOne(QStringLiteral("https://example.com/kept-in-the-history")) : QString();
    QVERIFY(!pinned || !shortLink.isEmpty());
    for (const QString& step : way) {
        QVERIFY(reader({QStringLiteral("press"), QString(step).replace(QStringLiteral("SHORT"), shortLink)}));
    }
    names.replaceInStrings(QStringLiteral("SHORT"), shortLink);
    QVERIFY(reader(QStringList{QStringLiteral("require")} + names));
    QVERIFY(reader({QStringLiteral("audit")}));
    QString tree;
    QVERIFY(reader({QStringLiteral("dump")}, &tree));
    qInfo().noquote() << QTest::currentDataTag() << "\n" << tree;
}

// A screen reader's user adds, edits, deletes and restores a pattern, sets up a service and tests
// it, copies a link from the history and goes to Settings and back, through the tree alone.
void TestAccessibility::screenReaderPath()
{
    QVERIFY(startDesktop(QByteArray(), false));
    const QStringList before{QStringLiteral("example.com"), QStringLiteral("example.org")};
    QCOMPARE(patterns(), before);

    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Add website")}));
    // What is wrong with the address is said as it shows.
    auto problem = listen(QStringLiteral("alert"), QStringLiteral("An address has no spaces"));
    QVERIFY(problem);
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("Address"), QStringLiteral("example net")}));
    QVERIFY(heard(*problem));
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("Address"), QStringLiteral("example.net")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Add")}));
    QTRY_COMPARE_WITH_TIMEOUT(patterns(), before + QStringList{QStringLiteral("example.net")}, 10000);

    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Menu for example.net")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Edit website")}));
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("Address"), QStringLiteral("example.info")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Save")}));
    const QStringList edited = before + QStringList{QStringLiteral("example.info")};
    QTRY_COMPARE_WITH_TIMEOUT(patterns(), edited, 10000);

    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Menu for example.info")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Delete")}));
    QTRY_COMPARE_WITH_TIMEOUT(patterns(), before, 10000);
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Undo")}));
    QTRY_COMPARE_WITH_TIMEOUT(patterns(), edited, 10000);

    // The service: Shlink on the stand-in, with the session's key; the test's result read back.
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Settings")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Shortening service")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Service")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Shlink")}));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("kind=shlink"), 10000);
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("Server address"), m_session->standInUrl()}));
    // The key field is a password text named by its label; the key reaches no screen reader, typed
    // or typed and left: every text it gives is the mask, one character for each typed.
    const QString key = QString::fromLatin1(DesktopSession::Token);
    QVERIFY(reader({QStringLiteral("require"), QStringLiteral("@password text")}));
    QString typingEvents;
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("API key"), key}, &typingEvents));
    // The reader heard the typing (the caret moves with each key), and nothing it heard holds the key.
    QVERIFY2(typingEvents.contains(QLatin1String("text-caret-moved")), qPrintable(typingEvents));
    QString tree;
    QVERIFY(reader({QStringLiteral("dump")}, &tree));
    QVERIFY2(tree.contains(QStringLiteral("password text \"API key\"")), qPrintable(tree));
    QString texts;
    QVERIFY(reader({QStringLiteral("texts"), QStringLiteral("API key")}, &texts));
    const QStringList lines = texts.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("API key"));
    const QString mask = lines.value(2);
    QCOMPARE(mask.size(), key.size());
    QCOMPARE(mask, QString(key.size(), mask.at(0)));
    for (const QString& text : {typingEvents, tree, texts}) {
        // Nor any piece of it that could be put together again.
        for (int start = 0; start + 8 <= key.size(); ++start) {
            QVERIFY2(!text.contains(key.mid(start, 8)), qPrintable(text));
        }
    }
    // The test's result is said as it comes, and stays in the tree to be read again.
    auto announced = listen(QStringLiteral("alert"), QStringLiteral("https://"));
    QVERIFY(announced);
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Test")}));
    QVERIFY(heard(*announced));
    QString result;
    QVERIFY(reader({QStringLiteral("wait"), QStringLiteral("alert"), QStringLiteral("https://")}, &result));
    QVERIFY2(result.contains(QLatin1String("s.test")) || result.contains(QLatin1String("127.0.0.1")),
             qPrintable(result));
    QVERIFY(settingsContain(("url=" + m_session->standInUrl()).toUtf8()));
    QProcess lookup;
    lookup.start(
        QStringLiteral("secret-tool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), QStringLiteral("corvala.net")});
    QVERIFY(lookup.waitForFinished(10000));
    QVERIFY2(QString::fromUtf8(lookup.readAllStandardOutput() + lookup.readAllStandardError())
                 .contains(QStringLiteral("secret = ") + QString::fromLatin1(DesktopSession::Token)),
             "the key is not in the keyring");
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Back")}));
    QVERIFY(reader({QStringLiteral("require"), QStringLiteral("Start on login")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Back")}));
    QVERIFY(reader({QStringLiteral("require"), QStringLiteral("Add website")}));

    // A link shortened through the chosen service, found again in the history and copied.
    const QString link = QStringLiteral("https://example.com/found-by-a-search");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard() != link && m_session->clipboard().startsWith("https://"), 15000);
    const QString shortLink = m_session->clipboard();
    QVERIFY(m_session->copy(QStringLiteral("something else")));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("History")}));
    QVERIFY(reader({QStringLiteral("type"), QStringLiteral("Search links"), QStringLiteral("found-by")}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Menu for ") + shortLink}));
    QVERIFY(reader({QStringLiteral("press"), QStringLiteral("Copy short link")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), shortLink, 10000);
}

// The card's heading and words reach the tree as an alert, and an event says so as it shows.
void TestAccessibility::cardReachesTheTree()
{
    QVERIFY(startDesktop());
    auto listener = listen(QStringLiteral("alert"), QStringLiteral("Your link has been shortened successfully"));
    QVERIFY(listener);

    const QString shortLink = shortenOne(QStringLiteral("https://example.com/announced"));
    QVERIFY(!shortLink.isEmpty());
    QVERIFY(heard(*listener));
    QString card;
    QVERIFY(reader({QStringLiteral("wait"), QStringLiteral("alert"), shortLink}, &card));
    QVERIFY2(card.startsWith(QLatin1String("Corvala\nYour link has been shortened successfully")), qPrintable(card));
}

// Tab stops raise a focus event on a named object each, in the order of the screen: top to
// bottom, left to right, the bottom bar too, and round again.
void TestAccessibility::tabFollowsTheScreen_data()
{
    QTest::addColumn<QStringList>("way");
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("patterns") << QStringList{}
                              << QStringList{QStringLiteral("Add website"), QStringLiteral("example.com")};
    QTest::newRow("settings") << QStringList{QStringLiteral("Settings")}
                              << QStringList{QStringLiteral("Back"),
                                             QStringLiteral("Shortening service"),
                                             QStringLiteral("Start on login"),
                                             QStringLiteral("Show notifications"),
                                             QStringLiteral("The desktop's notifications (none answer here: "
                                                            "cards show instead)"),
                                             QStringLiteral("Corvala's cards"),
                                             QStringLiteral("Use Ctrl+Alt+V to shorten the link on the clipboard"),
                                             QStringLiteral("Also shorten links on subdomains"),
                                             QStringLiteral("Remove tracking from links"),
                                             QStringLiteral("Also remove these parameters"),
                                             QStringLiteral("Also clean links that are not shortened"),
                                             QStringLiteral("Import websites…"),
                                             QStringLiteral("Export websites…"),
                                             QStringLiteral("Export history as CSV…")};
    QTest::newRow("history") << QStringList{QStringLiteral("History")}
                             << QStringList{QStringLiteral("Back"),
                                            QStringLiteral("Clear history"),
                                            QStringLiteral("Search links"),
                                            QStringLiteral("ROW")};
}

void TestAccessibility::tabFollowsTheScreen()
{
    QFETCH(QStringList, way);
    QFETCH(QStringList, controls);

    QVERIFY(startDesktop());
    const QString shortLink = shortenOne(QStringLiteral("https://example.com/tabbed-to"));
    QVERIFY(!shortLink.isEmpty());
    for (const QString& step : way) {
        QVERIFY(reader({QStringLiteral("press"), step}));
    }
    // From the top right corner: the switch below it, the screen, the bottom bar from left to
    // right, and round to the corner again.
    const QStringList expected = QStringList{QStringLiteral("Shortening")} + controls
        + QStringList{QStringLiteral("Donate"),
                      QStringLiteral("History"),
                      QStringLiteral("Settings"),
                      QStringLiteral("Quit Corvala"),
                      QStringLiteral("Close window")};
    QVERIFY(reader({QStringLiteral("focus"), QStringLiteral("Close window")}));
    QString heard;
    QVERIFY(reader({QStringLiteral("tab"), QString::number(expected.size())}, &heard));
    QStringList names = heard.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& name : names) {
        if (name.contains(shortLink)) {
            name = QStringLiteral("ROW");
        }
    }
    QCOMPARE(names, expected);
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
