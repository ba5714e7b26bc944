// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"
#include "QmlWarnings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

// Drives the real application on a desktop of its own, as a user would: copies with xclip,
// clicks and types with xdotool, reads the clipboard back.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void matchingLinkIsShortenedWithNotification();
    void undoOnTheCardPutsTheOriginalBack();
    void eachServiceShortensCopiedLink_data();
    void eachServiceShortensCopiedLink();
    void otherCopiesStayAsTheyWere();
    void copiesLoseTheirTracking();
    void trayClickTogglesWindow();
    void silentClipboardOwnerHoldsNothingUp();
    void iconAppearsInALateTray();
    void startWithoutTrayShowsTheWindow();
    void desktopActionsRun();
    void statusNotifierItemTogglesWindowAndShowsTheSwitch();
    void iconAppearsInALateStatusNotifierHost();
    void statusNotifierItemTellsErrorsWithCardsOff();
    void cardGoesBesideTheTrayAndTheWindow();
    void patternTypedInWindowTakesEffect();
    void startOnLoginFollowsSettingsScreen();
    void serviceErrorShowsPopup_data();
    void serviceErrorShowsPopup();
    void exhaustedQuotaShowsPopup();
    void cardClosedUnderThePointerLeavesTheNextOneTimed();
    void secondStartOpensTheWindowAndExitButtonQuits();
    void serviceChosenInWindowKeyInKeyring();
    void missingKeyCardOpensServiceScreen();
    void firstStartCardUntilAServiceWorks();
    void historyScreenReuseAndRestore();
    void windowGrowsByItsBottomEdge();
    void trayMenuOpensOverOpenWindow();
    void hotkeyShortensClipboard();
    void commandLineActsOnTheRunningInstance();
    void endOfTheX11SessionIsNoFailure();
    void commandLineWithoutInstance_data();
    void commandLineWithoutInstance();
    void commandLineAnswersWithoutDisplay_data();
    void commandLineAnswersWithoutDisplay();

private:
    // Starts the session and the application; the pattern list holds example.com.
    // With `pinned` false the deployment names no service: the user chooses it in the window.
    bool startDesktop(const QByteArray& script = QByteArray(),
                      const QByteArray& extraSettings = QByteArray(),
                      const QString& api = QStringLiteral("v4"),
                      bool pinned = true);
    bool openWindow();
    // Starts the session without an X11 tray, and Corvala in it; with `statusNotifierPanel` a panel
    // that hosts StatusNotifierItems first.
    // `script` and `extraSettings` as for startDesktop.
    // `atLogin` starts it as the autostart entry does.
    bool startWithoutTray(bool statusNotifierPanel = false,
                          const QByteArray& script = QByteArray(),
                          const QByteArray& extraSettings = QByteArray(),
                          bool atLogin = false);
    // A property of the application's StatusNotifierItem, as gdbus prints it.
    QString itemCall(const QString& item, const QString& method, const QStringList& arguments) const;
    QString itemProperty(const QString& item, const QString& name) const;
    // The icon a host draws for the item: by name from the theme, else the pixmaps.
    QString itemIcon(const QString& item) const;
    // Clicks the item as a panel does on a left click.
    void activateItem(const QString& item) const;
    QPoint inWindow(int x, int y) const;
    bool settingsContain(const QByteArray& text) const;
    // A window of the application that is neither the tray icon, the card nor the main window.
    bool trayMenuShown() const;
    // Runs `corvala` with `arguments` in the session; true when it ends with `exitCode` and
    // writes exactly `standardError`.
    bool commandEnds(const QStringList& arguments, int exitCode, const QByteArray& standardError = QByteArray());

    std::unique_ptr<DesktopSession> m_session;
    QProcess* m_app = nullptr;
};

void TestEndToEnd::init()
{
    m_session = std::make_unique<DesktopSession>();
}

void TestEndToEnd::cleanup()
{
    if (m_session) {
        // Whatever happened, the token never reaches the log, nor does a QML warning.
        const QByteArray log = m_session->appLog();
        QVERIFY(!log.contains(DesktopSession::Token));
        const QByteArrayList warnings = qmlWarnings(log);
        QVERIFY2(warnings.isEmpty(), warnings.join('\n').constData());
    }
    m_session.reset();
    m_app = nullptr;
}

bool TestEndToEnd::startDesktop(const QByteArray& script,
                                const QByteArray& extraSettings,
                                const QString& api,
                                bool pinned)
{
    const QString failure = m_session->start(script);
    if (!failure.isEmpty()) {
        qWarning() << "The desktop did not start:" << failure;
        return false;
    }
    m_session->writeSettings("[General]\n" + extraSettings + "\n[clips]\n1\\url=example.com\nsize=1\n");
    m_app = pinned ? m_session->startApp(api) : m_session->startUnconfiguredApp();
    if (!QTest::qWaitFor([this] { return m_session->appStarted(); }, 30000)) {
        qWarning() << "Corvala did not start:" << m_session->appLog();
        return false;
    }
    return true;
}

QPoint TestEndToEnd::inWindow(int x, int y) const
{
    const auto window = m_session->mainWindow();
    return window ? window->geometry.topLeft() + QPoint(x, y) : QPoint();
}

bool TestEndToEnd::trayMenuShown() const
{
    const auto card = m_session->notificationPopup();
    const auto main = m_session->mainWindow();
    for (const DesktopSession::Window& window : m_session->visibleAppWindows()) {
        if (window.geometry.height() > 80 && (!card || window.id != card->id) && (!main || window.id != main->id)) {
            return true;
        }
    }
    return false;
}

bool TestEndToEnd::settingsContain(const QByteArray& text) const
{
    QFile ini(m_session->settingsPath());
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains(text);
}

bool TestEndToEnd::openWindow()
{
    // A loaded machine may not have given the icon its place in the tray yet, so a click that
    // opened nothing is made again where the icon is then. Until its first frame is on screen, a
    // click leaves the opening window alone; one that closed a late window opens it again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto icon = m_session->trayIcon();
        if (!icon) {
            return false;
        }
        const int opened = m_session->appLog().count("Info - Window opened");
        m_session->click(icon->geometry.center());
        if (QTest::qWaitFor(
                [this, opened] {
                    return m_session->mainWindow().has_value()
                        && m_session->appLog().count("Info - Window opened") > opened;
                },
                5000)) {
            return true;
        }
    }
    QStringList windows;
    for (const DesktopSession::Window& window : m_session->visibleAppWindows()) {
        windows << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(window.id)
                       .arg(window.geometry.x())
                       .arg(window.geometry.y())
                       .arg(window.geometry.width())
                       .arg(window.geometry.height());
    }
    qWarning() << "The window did not open; the application's windows:" << windows;
    return false;
}

void TestEndToEnd::matchingLinkIsShortenedWithNotification()
{
    QVERIFY(startDesktop());
    const QString link = QStringLiteral("https://docs.example.com/guide?page=2&lang=en");
    QVERIFY(m_session->copy(link));

    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 10000);
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = QJsonDocument::fromJson(requests.constFirst()).object();
    QCOMPARE(request.value("path").toString(), QStringLiteral("/v4/shorten"));
    const QJsonObject body = QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("long_url").toString(), link);
}

void TestEndToEnd::undoOnTheCardPutsTheOriginalBack()
{
    QVERIFY(startDesktop());
    const QString link = QStringLiteral("https://example.com/undo/this?page=2");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 10000);

    // The Undo button lies at the card's bottom left, below the message and the short link; the
    // point is on it with or without the shadow's margin around the card.
    const QRect card = m_session->notificationPopup()->geometry;
    m_session->click(QPoint(card.left() + 100, card.bottom() - 43));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), link, 10000);
    QVERIFY(m_session->appLog().contains("Restoring the original link."));
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->notificationPopup(), 10000);
    QCOMPARE(m_session->requests().size(), 1);
}

void TestEndToEnd::eachServiceShortensCopiedLink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shortPrefix");

    QTest::newRow("Bitly v3") << "bitly-v3"
                              << "/v3/shorten"
                              << "https://bit.ly/";
    QTest::newRow("Shlink") << "shlink"
                            << "/rest/v3/short-urls"
                            << "https://s.test/";
    QTest::newRow("YOURLS") << "yourls"
                            << "/yourls-api.php"
                            << "https://y.test/";
    QTest::newRow("Kutt") << "kutt"
                          << "/api/v2/links"
                          << "https://k.test/";
    QTest::newRow("is.gd") << "isgd"
                           << "/create.php"
                           << "https://is.gd/";
}

// Bitly v4 is the case above; every other service, named by the deployment, at the stand-in.
void TestEndToEnd::eachServiceShortensCopiedLink()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, shortPrefix);

    QVERIFY2(m_session->start().isEmpty(), "the desktop did not start");
    m_session->writeSettings("[General]\n\n[clips]\n1\\url=example.com\nsize=1\n");
    m_app = m_session->startServiceApp(kind);
    QVERIFY2(QTest::qWaitFor([this] { return m_session->appStarted(); }, 30000), m_session->appLog().constData());

    const QString link = QStringLiteral("https://docs.example.com/each-service?q=a%26b");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(shortPrefix), 15000);
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(requests.constFirst()).object().value("path").toString(), path);
}

void TestEndToEnd::otherCopiesStayAsTheyWere()
{
    QVERIFY(startDesktop());
    // Not in the pattern list.
    QVERIFY(m_session->copy(QStringLiteral("https://other.org/page")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 15000);

    // The master switch, turned off in the window: a matching link is left alone.
    QVERIFY(openWindow());
    m_session->click(inWindow(258, 58));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("link_hammer=false"), 10000);
    const QString whileOff = QStringLiteral("https://example.com/while-off");
    QVERIFY(m_session->copy(whileOff));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), whileOff, 10000);

    // Back on; the same text again is not examined, a new one is: the one request the service
    // sees is for the new link.
    m_session->click(inWindow(258, 58));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("link_hammer=true"), 10000);
    QVERIFY(m_session->copy(QStringLiteral("https://other.org/page")));
    const QString control = QStringLiteral("https://example.com/control");
    QVERIFY(m_session->copy(control));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.constFirst().contains("control"));
    QCOMPARE(m_session->appLog().count("Clipboard update is verified as a correct URL."), 2);
}

void TestEndToEnd::copiesLoseTheirTracking()
{
    QVERIFY(startDesktop(QByteArray(), "\n[cleaning]\nunshortened=true\n"));
    // A search result's wrapper around a tagged link: the clean link is shortened, once.
    QVERIFY(m_session->copy(QStringLiteral("https://www.google.com/url?q=https%3A%2F%2Fdocs.example.com%2Fguide%3F"
                                           "utm_source%3Dmail%26page%3D2%26fbclid%3DIwAR0&sa=D")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    const QString shortLink = m_session->clipboard();
    QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = QJsonDocument::fromJson(requests.constFirst()).object();
    const QJsonObject body = QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    QCOMPARE(body.value("long_url").toString(), QStringLiteral("https://docs.example.com/guide?page=2"));

    // The same page with another campaign's tag: the same short link, from the history.
    QVERIFY(m_session->copy(QStringLiteral("https://docs.example.com/guide?utm_campaign=jan&page=2")));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), shortLink, 15000);
    QCOMPARE(m_session->requests().size(), 1);

    // A link of no pattern is only cleaned: no request, and a card says so.
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->notificationPopup(), 15000);
    QVERIFY(m_session->copy(QStringLiteral("https://other.org/a?gclid=5&b=2")));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), QStringLiteral("https://other.org/a?b=2"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 10000);
    QVERIFY(m_session->appLog().contains("Tracking removed from a link no pattern takes."));
    QCOMPARE(m_session->requests().size(), 1);
}

void TestEndToEnd::trayClickTogglesWindow()
{
    QVERIFY(startDesktop());
    QVERIFY(m_session->appLog().contains("Info - Tray icon shown through XEmbed"));
    QVERIFY(!m_session->mainWindow());
    QVERIFY(openWindow());
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    m_session->click(icon->geometry.center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);
    QVERIFY(openWindow());
}

// An application that took the clipboard and hung holds up neither the window nor the next copy,
// though the window was opened before and its text fields would ask that owner whether to paste.
void TestEndToEnd::silentClipboardOwnerHoldsNothingUp()
{
    QVERIFY(startDesktop());
    QVERIFY(openWindow());
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    m_session->click(icon->geometry.center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);

    // The window opens while Corvala still waits for the owner's answer.
    QVERIFY(m_session->copyNeverAnswering(QStringLiteral("https://example.com/silent")));
    QVERIFY(openWindow());
    m_session->click(icon->geometry.center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("The clipboard's owner did not answer within"), 20000);

    QVERIFY(m_session->copy(QStringLiteral("https://example.com/after-silent")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.constFirst().contains("after-silent"));
}

// The tray host starts after Corvala, as it may when both start with the session.
// A start at log-in without a tray stays quiet until the tray comes.
void TestEndToEnd::iconAppearsInALateTray()
{
    QVERIFY(startWithoutTray(false, QByteArray(), QByteArray(), true));
    QVERIFY(m_session->appLog().contains("No system tray is available"));
    QVERIFY(m_session->appLog().contains("Started at log-in without a tray"));
    QVERIFY(!m_session->trayIcon());
    QVERIFY(m_session->visibleAppWindows().isEmpty());

    const QString trayFailure = m_session->startTray();
    QVERIFY2(trayFailure.isEmpty(), qPrintable(trayFailure));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->trayIcon().has_value(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Info - Tray icon shown through XEmbed"), 20000);
    QVERIFY(openWindow());
}

// A start by the user without a tray opens the window, which says how to get one, and bears the
// application's class and icon for docks and task switchers.
void TestEndToEnd::startWithoutTrayShowsTheWindow()
{
    QVERIFY(startWithoutTray());
    QVERIFY(m_session->appLog().contains("No system tray is available"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 20000);
    QVERIFY(!m_session->trayIcon());

    const QString properties = m_session->windowProperties(
        m_session->mainWindow()->id, {QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_ICON")});
    QVERIFY2(properties.contains(QStringLiteral("WM_CLASS(STRING) = \"corvala\", \"Corvala\"")),
             qPrintable(properties));
    // The bundled 48 pixel icon: width and height, then its pixels.
    QVERIFY2(properties.contains(QStringLiteral("_NET_WM_ICON(CARDINAL) = ")), qPrintable(properties.left(300)));
    QVERIFY2(properties.contains(QStringLiteral("Icon (48 x 48)")), qPrintable(properties.left(300)));

    // A start at log-in meanwhile leaves the running one be.
    QProcess* second = m_session->startApp(QStringLiteral("v4"), {QStringLiteral("--autostart")});
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(m_session->appLog().count("A second start asked to show the window"), 0);
}

// Each action of the desktop entry, run as a dock runs it, does what its name says.
void TestEndToEnd::desktopActionsRun()
{
    const QString entryPath = QStringLiteral(CORVALA_DESKTOP_ENTRY);
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
    QVERIFY(validate.waitForFinished(30000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    QCOMPARE(validate.readAllStandardOutput(), QByteArray());

    // "group/key" to value, as the desktop reads the file.
    QMap<QString, QString> entry;
    QFile file(entryPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString group;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('['))) {
            group = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('='))) {
            entry.insert(group + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0),
                         line.section(QLatin1Char('='), 1));
        }
    }
    QCOMPARE(entry.value(QStringLiteral("Desktop Entry/StartupWMClass")), QStringLiteral("Corvala"));
    QCOMPARE(entry.value(QStringLiteral("Desktop Entry/Actions")), QStringLiteral("shorten;history;settings;"));

    QVERIFY(startDesktop());
    const QMap<QString, QByteArray> notes{{"shorten", "Info - A second start asked to shorten the clipboard"},
                                          {"history", "Info - A second start asked to show the history"},
                                          {"settings", "Info - A second start asked to show the settings"}};
    for (const QString& action : notes.keys()) {
        QStringList exec = entry.value(QStringLiteral("Desktop Action %1/Exec").arg(action)).split(QLatin1Char(' '));
        QCOMPARE(exec.takeFirst(), QStringLiteral("corvala"));
        // The clipboard holds no link here: the shortening says so with status 1, having acted.
        const bool shorten = action == QLatin1String("shorten");
        QVERIFY(commandEnds(
            exec, shorten ? 1 : 0, shorten ? "There is no link on the clipboard to shorten.\n" : QByteArray()));
        QVERIFY2(m_session->appLog().contains(notes.value(action)), qPrintable(action));
    }
    // Both window actions left it open.
    QVERIFY(m_session->mainWindow().has_value());
}

bool TestEndToEnd::startWithoutTray(bool statusNotifierPanel,
                                    const QByteArray& script,
                                    const QByteArray& extraSettings,
                                    bool atLogin)
{
    const QString failure = m_session->start(script, false);
    if (!failure.isEmpty()) {
        qWarning() << "The desktop did not start:" << failure;
        return false;
    }
    if (statusNotifierPanel) {
        const QString panelFailure = m_session->startStatusNotifierPanel();
        if (!panelFailure.isEmpty()) {
            qWarning() << "The panel did not start:" << panelFailure;
            return false;
        }
    }
    m_session->writeSettings("[General]\n" + extraSettings + "\n[clips]\n1\\url=example.com\nsize=1\n");
    m_app = m_session->startApp(QStringLiteral("v4"),
                                atLogin ? QStringList{QStringLiteral("--autostart")} : QStringList());
    if (!QTest::qWaitFor([this] { return m_session->appLog().contains("Info - Application started"); }, 30000)) {
        qWarning() << "Corvala did not start:" << m_session->appLog();
        return false;
    }
    return true;
}

QString TestEndToEnd::itemCall(const QString& item, const QString& method, const QStringList& arguments) const
{
    // A registered item is "service" or "service/path".
    const int slash = item.indexOf(QLatin1Char('/'));
    return m_session->busCall(slash < 0 ? item : item.left(slash),
                              slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash),
                              method,
                              arguments);
}

QString TestEndToEnd::itemProperty(const QString& item, const QString& name) const
{
    return itemCall(item,
                    QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                    {QStringLiteral("org.kde.StatusNotifierItem"), name});
}

QString TestEndToEnd::itemIcon(const QString& item) const
{
    const QString name = itemProperty(item, QStringLiteral("IconName"));
    const QString pixmaps = itemProperty(item, QStringLiteral("IconPixmap"));
    // A property not read is no icon at all, never one that compares equal to another.
    return name.isEmpty() || pixmaps.isEmpty() ? QString() : name + QLatin1Char('\n') + pixmaps;
}

void TestEndToEnd::activateItem(const QString& item) const
{
    itemCall(item, QStringLiteral("org.kde.StatusNotifierItem.Activate"), {QStringLiteral("0"), QStringLiteral("0")});
}

// xfce4-panel runs before Corvala: it hosts StatusNotifierItems and is an XEmbed tray too, and Qt
// takes StatusNotifierItem when a host is there at start.
void TestEndToEnd::statusNotifierItemTogglesWindowAndShowsTheSwitch()
{
    QVERIFY(startWithoutTray(true));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Info - Tray icon shown through StatusNotifierItem"), 20000);
    QVERIFY(!m_session->appLog().contains("No system tray is available"));
    // Registered with the panel's watcher, where the panel reads it.
    QTRY_COMPARE_WITH_TIMEOUT(m_session->registeredStatusNotifierItems().size(), 1, 20000);
    const QString item = m_session->registeredStatusNotifierItems().constFirst();

    activateItem(item);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Info - Window opened"), 20000);
    QVERIFY(m_session->mainWindow().has_value());

    // The master switch changes the icon the panel draws.
    const QString iconOn = itemIcon(item);
    QVERIFY(!iconOn.isEmpty());
    m_session->click(inWindow(258, 58));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("link_hammer=false"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(itemIcon(item) != iconOn, 10000);
    QVERIFY(!itemIcon(item).isEmpty());

    activateItem(item);
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);
}

// The panel starts after Corvala, as it may when both start with the session. It shows on a screen
// of its own: on Corvala's, its XEmbed tray would come at the same moment as its StatusNotifierItem
// host, and whichever of the two Corvala noticed first would show the icon.
void TestEndToEnd::iconAppearsInALateStatusNotifierHost()
{
    QVERIFY(startWithoutTray(false, QByteArray(), QByteArray(), true));
    QVERIFY(m_session->appLog().contains("No system tray is available"));

    const QString failure = m_session->startStatusNotifierPanel(true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Corvala starts again, in the same process, to show the icon there.
    QTRY_VERIFY2_WITH_TIMEOUT(m_session->appLog().contains("Info - Tray icon shown through StatusNotifierItem"),
                              m_session->appLog().right(1500).constData(),
                              30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->registeredStatusNotifierItems().size(), 1, 20000);
    QCOMPARE(m_app->state(), QProcess::Running);

    activateItem(m_session->registeredStatusNotifierItems().constFirst());
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 20000);
}

// With cards off a refused key still reaches the user: the panel draws the icon with its error
// mark and shows the card's words as the tooltip, until the next short link. A slow reply shows
// the working mark first.
void TestEndToEnd::statusNotifierItemTellsErrorsWithCardsOff()
{
    const QByteArray script = R"([{"status": 403, "delay_ms": 4000, "body": "{\"message\": \"FORBIDDEN\"}"}])";
    QVERIFY(startWithoutTray(true, script, "notifications=false"));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->registeredStatusNotifierItems().size(), 1, 20000);
    const QString item = m_session->registeredStatusNotifierItems().constFirst();
    const auto icon = [this, &item] {
        return itemProperty(item, QStringLiteral("IconName")) + QLatin1Char('\n')
            + itemProperty(item, QStringLiteral("IconPixmap"));
    };
    const QString iconOn = icon();
    const QString toolTipOn = itemProperty(item, QStringLiteral("ToolTip"));
    QVERIFY(toolTipOn.contains(QStringLiteral("Corvala — shortening is on")));

    QVERIFY(m_session->copy(QStringLiteral("https://example.com/refused")));
    // Under way: another icon, and the tooltip says it too, not the colour alone.
    QTRY_VERIFY_WITH_TIMEOUT(icon() != iconOn, 3500);
    const QString iconWorking = icon();
    QVERIFY(!m_session->appLog().contains("Emitting error:"));
    QVERIFY(itemProperty(item, QStringLiteral("ToolTip")).contains(QStringLiteral("Corvala — shortening a link…")));

    QTRY_VERIFY_WITH_TIMEOUT(itemProperty(item, QStringLiteral("ToolTip"))
                                 .contains(QStringLiteral("Corvala — Shortening error: The shortening service "
                                                          "refused the access key. Check it in Settings.")),
                             15000);
    const QString iconError = icon();
    QVERIFY(iconError != iconOn);
    QVERIFY(iconError != iconWorking);
    QVERIFY(!m_session->appLog().contains("Card shown:"));
    QVERIFY(!m_session->notificationPopup());

    // The script is used up: the next copy is shortened, and the error is over.
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/accepted")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(itemProperty(item, QStringLiteral("ToolTip")), toolTipOn, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(icon(), iconOn, 10000);
}

// The tray is at the top right (a panel that reserves no space): the card shows there, below the
// icon, and beside the open window rather than over it.
void TestEndToEnd::cardGoesBesideTheTrayAndTheWindow()
{
    QVERIFY(startDesktop());
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/card-alone")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 15000);
    const QRect alone = m_session->notificationPopup()->geometry;
    QVERIFY2(alone.top() > icon->geometry.bottom() && alone.top() < icon->geometry.bottom() + 60,
             qPrintable(QStringLiteral("card %1,%2").arg(alone.x()).arg(alone.y())));
    QVERIFY(alone.right() < DesktopSession::ScreenSize.width()
            && alone.right() > DesktopSession::ScreenSize.width() - 60);

    QVERIFY(openWindow());
    const QRect window = m_session->mainWindow()->geometry;
    const int shown = m_session->appLog().count("Card shown:");
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/card-beside")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().count("Card shown:") > shown, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_session->notificationPopup().has_value() && m_session->notificationPopup()->geometry != alone, 10000);
    const QRect beside = m_session->notificationPopup()->geometry;
    QVERIFY2(
        !beside.intersects(window),
        qPrintable(
            QStringLiteral("card %1,%2 window %3,%4").arg(beside.x()).arg(beside.y()).arg(window.x()).arg(window.y())));
    QVERIFY(!beside.intersects(icon->geometry));
    QCOMPARE(beside.top(), alone.top());
    QVERIFY(m_session->mainWindow().has_value());
}

void TestEndToEnd::patternTypedInWindowTakesEffect()
{
    QVERIFY(startDesktop());
    QVERIFY(openWindow());
    m_session->click(inWindow(100, 117)); // "Add website"
    m_session->type(QStringLiteral("newsite.org"));
    m_session->key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("url=newsite.org"), 10000);

    QVERIFY(m_session->copy(QStringLiteral("https://www.newsite.org/article")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    QCOMPARE(m_session->requests().size(), 1);
}

void TestEndToEnd::startOnLoginFollowsSettingsScreen()
{
    QVERIFY(startDesktop());
    QVERIFY(openWindow());
    m_session->click(inWindow(232, 441)); // settings
    m_session->click(inWindow(32, 237)); // "Start on login", below the service row
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_session->autostartPath()), 10000);
    QFile entry(m_session->autostartPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray content = entry.readAll();
    QVERIFY(content.contains("Exec="));
    QVERIFY(content.contains("corvala"));
    QVERIFY(content.contains(" --autostart\n"));

    m_session->click(inWindow(32, 237));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_session->autostartPath()), 10000);
}

void TestEndToEnd::serviceErrorShowsPopup_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mode");
    // With v3 the token travels in the request's address, which no log line may repeat.
    QTest::newRow("v3 server error") << "v3" << 500 << "answer";
    QTest::newRow("v4 forbidden") << "v4" << 403 << "answer";
    // Only the first request is dropped: a second copy of it would be answered and shortened.
    QTest::newRow("v4 connection closed without a reply") << "v4" << 0 << "drop";
}

void TestEndToEnd::serviceErrorShowsPopup()
{
    QFETCH(QString, api);
    QFETCH(int, status);
    QFETCH(QString, mode);
    const QByteArray script
        = QStringLiteral("[{\"status\": %1, \"mode\": \"%2\", \"body\": \"{\\\"message\\\": \\\"FORBIDDEN\\\"}\"}]")
              .arg(status)
              .arg(mode)
              .toUtf8();
    QVERIFY(startDesktop(script, QByteArray(), api));
    const QString link = QStringLiteral("https://example.com/fails");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Emitting error:"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 10000);
    QCOMPARE(m_session->clipboard(), link);
    QCOMPARE(m_session->requests().size(), 1);
}

void TestEndToEnd::exhaustedQuotaShowsPopup()
{
    const QByteArray now = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    QVERIFY(startDesktop(QByteArray(), "r1=" + now + "\nr2=0"));
    const QString link = QStringLiteral("https://example.com/over-quota");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("The limit of 200 requests a day is reached"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 10000);
    QCOMPARE(m_session->clipboard(), link);
    QVERIFY(m_session->requests().isEmpty());
}

void TestEndToEnd::cardClosedUnderThePointerLeavesTheNextOneTimed()
{
    QVERIFY(startDesktop());
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/first-card")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 15000);
    // The card's x, with or without the shadow's margin around the card.
    const QRect card = m_session->notificationPopup()->geometry;
    m_session->click(QPoint(card.right() - 20, card.top() + 18));
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->notificationPopup(), 10000);
    m_session->movePointer(QPoint(DesktopSession::ScreenSize.width() / 3, DesktopSession::ScreenSize.height() / 2));

    const int closed = m_session->appLog().count("closeNotification");
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/second-card")));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 15000);
    // Its five seconds, then it goes by itself.
    QTRY_VERIFY2_WITH_TIMEOUT(
        m_session->appLog().count("closeNotification") > closed, m_session->appLog().right(1500).constData(), 12000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->notificationPopup(), 5000);
}

void TestEndToEnd::secondStartOpensTheWindowAndExitButtonQuits()
{
    QVERIFY(startDesktop());
    QProcess* second = m_session->startApp();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(m_app->state(), QProcess::Running);
    QCOMPARE(m_session->appLog().count("Info - Application started"), 1);

    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Info - Window opened"), 20000);
    QVERIFY(m_session->mainWindow().has_value());
    m_session->click(inWindow(272, 441)); // exit
    QVERIFY(m_app->waitForFinished(20000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
}

void TestEndToEnd::serviceChosenInWindowKeyInKeyring()
{
    QVERIFY(startDesktop(QByteArray(), QByteArray(), QString(), false));
    QVERIFY(openWindow());
    m_session->click(inWindow(232, 441)); // settings
    m_session->click(inWindow(100, 185)); // "Shortening service", the first row
    // The service list has the focus: Shlink is the next after Bitly.
    m_session->key(QStringLiteral("Down"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("kind=shlink"), 10000);
    m_session->key(QStringLiteral("Tab"));
    m_session->type(m_session->standInUrl());
    m_session->key(QStringLiteral("Tab"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain(("url=" + m_session->standInUrl()).toUtf8()), 10000);
    m_session->type(QString::fromLatin1(DesktopSession::Token));
    m_session->key(QStringLiteral("Return"));

    // The test on the screen: through the chosen service, without the clipboard.
    m_session->key(QStringLiteral("Tab")); // show/hide
    m_session->key(QStringLiteral("Tab")); // Test
    m_session->key(QStringLiteral("Return"));
    QTRY_VERIFY2_WITH_TIMEOUT(m_session->appLog().contains("Test of the shortening service: short link"),
                              m_session->appLog().right(1500).constData(),
                              15000);
    QCOMPARE(m_session->requests().size(), 1);

    const QString link = QStringLiteral("https://example.com/chosen-in-the-window");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard() != link && !m_session->clipboard().isEmpty(), 15000);
    const QList<QByteArray> requests = m_session->requests();
    QCOMPARE(requests.size(), 2);
    const QJsonObject request = QJsonDocument::fromJson(requests.constLast()).object();
    QVERIFY2(request.value("path").toString().startsWith(QLatin1String("/rest/")), requests.constLast());
    QVERIFY(request.value("body").toString().contains(QLatin1String("chosen-in-the-window")));
    QVERIFY(m_session->clipboard().startsWith(QLatin1String("https://")));

    // The key is in the keyring under the service and server, and nowhere on disk in clear.
    QProcess search;
    search.start(
        QStringLiteral("secret-tool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"), QStringLiteral("corvala.net")});
    QVERIFY(search.waitForFinished(10000));
    // secret-tool prints the attributes on standard error.
    const QString items = QString::fromUtf8(search.readAllStandardOutput() + search.readAllStandardError());
    QVERIFY2(items.contains(QStringLiteral("secret = ") + QString::fromLatin1(DesktopSession::Token)),
             qPrintable(items));
    QVERIFY2(items.contains(QStringLiteral("attribute.user = shlink ") + m_session->standInUrl()), qPrintable(items));
    QStringList folders{m_session->rootPath()};
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        folders.append(qEnvironmentVariable(variable));
    }
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // The stand-in's record of what it received is the service's side.
            if (file.fileName().startsWith(m_session->rootPath() + QStringLiteral("/standin/"))) {
                continue;
            }
            if (file.open(QIODevice::ReadOnly)) {
                QVERIFY2(!file.readAll().contains(DesktopSession::Token), qPrintable(file.fileName()));
            }
        }
    }
}

void TestEndToEnd::missingKeyCardOpensServiceScreen()
{
    // A service has worked before: the start itself shows no card, the copy does.
    QVERIFY(startDesktop(QByteArray(), "service_worked=true", QString(), false));
    const QString link = QStringLiteral("https://example.com/before-any-key");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 15000);
    QVERIFY(m_session->appLog().contains("No access token is configured for the shortening service"));
    QCOMPARE(m_session->clipboard(), link);
    QVERIFY(!m_session->mainWindow());

    // Anywhere on the card, away from its buttons.
    const QRect card = m_session->notificationPopup()->geometry;
    m_session->click(card.bottomRight() - QPoint(15, 10));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 10000);
    // The Service screen is up, its service list has the focus.
    m_session->key(QStringLiteral("Down"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("kind=shlink"), 10000);
    QVERIFY(m_session->requests().isEmpty());
}

void TestEndToEnd::firstStartCardUntilAServiceWorks()
{
    QVERIFY(startDesktop(QByteArray(), QByteArray(), QString(), false));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->notificationPopup().has_value(), 15000);
    QVERIFY(m_session->appLog().contains("First start without a usable shortening service"));
    QVERIFY(!m_session->mainWindow());
    const QRect card = m_session->notificationPopup()->geometry;
    m_session->click(card.bottomRight() - QPoint(15, 10));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 10000);

    // The Service screen is up with its service list focused: Shlink on the stand-in, with the key.
    m_session->key(QStringLiteral("Down"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("kind=shlink"), 10000);
    m_session->key(QStringLiteral("Tab"));
    m_session->type(m_session->standInUrl());
    m_session->key(QStringLiteral("Tab"));
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain(("url=" + m_session->standInUrl()).toUtf8()), 10000);
    m_session->type(QString::fromLatin1(DesktopSession::Token));
    m_session->key(QStringLiteral("Return"));
    QVERIFY(!settingsContain("service_worked"));

    const QString link = QStringLiteral("https://example.com/first-start");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_session->clipboard().startsWith(QLatin1String("https://")) && m_session->clipboard() != link, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("service_worked=true"), 10000);

    // Started again, with the key in the keyring: no card.
    m_app->terminate();
    QVERIFY(m_app->waitForFinished(20000));
    const QByteArray before = m_session->appLog();
    m_app = m_session->startUnconfiguredApp();
    // What the new start logged: the log may hold the first start's lines before it, or begin anew.
    const auto sinceStart = [this, &before] {
        const QByteArray log = m_session->appLog();
        return log.startsWith(before) ? log.mid(before.size()) : log;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sinceStart().contains("Info - Application started") && m_session->appStarted(), 30000);
    // Whether a card is due is decided when the key has been read.
    QTRY_VERIFY_WITH_TIMEOUT(sinceStart().contains("key ready: true"), 15000);
    QVERIFY(!sinceStart().contains("First start without a usable shortening service"));
    QVERIFY(!m_session->notificationPopup());
}

// Dragged taller by its bottom edge, the window shows more rows of the history, and keeps its
// height in the settings for the next start.
void TestEndToEnd::windowGrowsByItsBottomEdge()
{
    QVERIFY(startDesktop());
    constexpr int Rows = 6;
    for (int i = 1; i <= Rows; ++i) {
        QVERIFY(m_session->copy(QStringLiteral("https://example.com/row/%1").arg(i)));
        QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    }
    QVERIFY(openWindow());
    m_session->click(inWindow(192, 441)); // history
    const QRect before = m_session->mainWindow()->geometry;
    // The content is 468 high; its lowest pixels are the edge.
    m_session->drag(inWindow(150, 465), inWindow(150, 665));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_session->mainWindow().value_or(DesktopSession::Window()).geometry.height(), before.height() + 200, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(settingsContain("[window]\nheight=668"), 10000);

    // The sixth row, out of sight before, opens its menu; the menu, moved up to stay inside the
    // screen, copies the oldest link. Rows are 54 high from 183; the menu is 220 high, its entries
    // 40, and it ends at the screen's bottom (668 less the footer's 55).
    m_session->click(inWindow(150, 183 + 5 * 54 + 27));
    m_session->click(inWindow(250, 668 - 55 - 220 + 10 + 40 + 20)); // "Copy original link"
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), QStringLiteral("https://example.com/row/1"), 10000);
}

void TestEndToEnd::historyScreenReuseAndRestore()
{
    QVERIFY(startDesktop());
    const QString link = QStringLiteral("https://example.com/kept/in/history");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    const QString shortLink = m_session->clipboard();

    // The row is on the History screen: its menu copies the original, which is not shortened again.
    QVERIFY(openWindow());
    m_session->click(inWindow(192, 441)); // history
    m_session->click(inWindow(150, 210)); // the first row opens its menu
    m_session->click(inWindow(250, 268)); // "Copy original link"
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), link, 10000);
    m_session->click(inWindow(150, 210));
    m_session->click(inWindow(250, 228)); // "Copy short link"
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), shortLink, 10000);
    QCOMPARE(m_session->requests().size(), 1);

    // Copied again: the short link comes from the history, the service sees no second request.
    QVERIFY(m_session->copy(QStringLiteral("some words in between")));
    QVERIFY(m_session->copy(link));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), shortLink, 15000);
    QVERIFY(m_session->appLog().contains("Reusing short link from history"));
    QCOMPARE(m_session->requests().size(), 1);

    // The tray menu puts the original back: right click, fifth entry (after the pause).
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    m_session->click(icon->geometry.center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);
    m_session->click(icon->geometry.center(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(trayMenuShown(), 10000);
    for (int i = 0; i < 5; ++i) {
        m_session->key(QStringLiteral("Down"));
    }
    m_session->key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), link, 10000);
    QVERIFY(m_session->appLog().contains("Restoring the original link."));
    // Left there, not shortened again.
    QVERIFY(m_session->copy(QStringLiteral("https://example.com/control")));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->requests().size(), 2, 15000);
}

void TestEndToEnd::trayMenuOpensOverOpenWindow()
{
    QVERIFY(startDesktop());
    QVERIFY(openWindow());
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    // The press takes the activation from the window, which hides; the menu opens all the same.
    m_session->click(icon->geometry.center(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(trayMenuShown(), 10000);
    // The first entry opens the window again.
    m_session->key(QStringLiteral("Down"));
    m_session->key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 10000);
}

void TestEndToEnd::hotkeyShortensClipboard()
{
    QVERIFY(startDesktop(QByteArray(), "shorten_hotkey=true"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Shortcut Ctrl+Alt+V grabbed."), 10000);
    // No pattern matches: only the key shortens it.
    const QString link = QStringLiteral("https://other.org/on/demand");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 15000);
    QCOMPARE(m_session->clipboard(), link);
    m_session->key(QStringLiteral("ctrl+alt+v"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), 15000);
    QCOMPARE(m_session->requests().size(), 1);
    // With NumLock on as well.
    QVERIFY(m_session->copy(QStringLiteral("https://other.org/second")));
    m_session->key(QStringLiteral("Num_Lock"));
    m_session->key(QStringLiteral("ctrl+alt+v"));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->requests().size(), 2, 15000);
    m_session->key(QStringLiteral("Num_Lock"));
}

bool TestEndToEnd::commandEnds(const QStringList& arguments, int exitCode, const QByteArray& standardError)
{
    QProcess* command = m_session->runCommand(arguments);
    const QByteArray error = command->readAllStandardError();
    if (command->state() != QProcess::NotRunning || command->exitStatus() != QProcess::NormalExit
        || command->exitCode() != exitCode || error != standardError) {
        qWarning() << "corvala" << arguments << "ended with" << command->exitCode() << error;
        return false;
    }
    return true;
}

// The X server goes, as at the end of a desktop session: Corvala ends with it, saying so, and
// with status 0, so that session managers and user units record no failure.
void TestEndToEnd::endOfTheX11SessionIsNoFailure()
{
    QVERIFY(startDesktop());
    QVERIFY(m_session->killXServer());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->state(), QProcess::NotRunning, 20000);
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    const QByteArray log = m_session->appLog();
    QVERIFY2(log.contains("Warning - The X11 session has ended; Corvala quits."), log.constData());
    QCOMPARE(m_app->exitCode(), 0);
}

void TestEndToEnd::commandLineActsOnTheRunningInstance()
{
    QVERIFY(startDesktop());
    // Nothing has been shortened yet.
    QVERIFY(commandEnds({QStringLiteral("--restore")}, 1, "Corvala has no original link to restore.\n"));

    // No pattern wants the link: only the command shortens it.
    const QString link = QStringLiteral("https://other.org/from/the/command/line");
    QVERIFY(m_session->copy(link));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->appLog().contains("Clipboard update is verified as a correct URL."), 15000);
    QCOMPARE(m_session->clipboard(), link);
    QVERIFY(commandEnds({QStringLiteral("--shorten")}, 0));
    QVERIFY(m_session->appLog().contains("Info - A second start asked to shorten the clipboard"));
    // The service's server as it is reached, port and all.
    const QString server = QUrl(m_session->standInUrl()).authority();
    QVERIFY2(m_session->appLog().contains("server: \"" + server.toUtf8() + "\""), qPrintable(server));
    // The command ends once the short link is there, not before.
    QVERIFY2(m_session->clipboard().startsWith(QLatin1String("https://bit.ly/")), qPrintable(m_session->clipboard()));
    const QString shortLink = m_session->clipboard();
    QCOMPARE(m_session->requests().size(), 1);
    // Nothing done is no success.
    QVERIFY(commandEnds({QStringLiteral("--shorten")}, 1, "The link on the clipboard is short already.\n"));
    QCOMPARE(m_session->requests().size(), 1);

    QVERIFY(commandEnds({QStringLiteral("--restore")}, 0));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), link, 10000);
    QVERIFY(m_session->appLog().contains("Info - A second start asked to restore the original link"));

    // The window opens on the History screen: the first row's menu is where the screen has it.
    QVERIFY(commandEnds({QStringLiteral("--history")}, 0));
    QVERIFY(m_session->appLog().contains("Info - A second start asked to show the history"));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 10000);
    m_session->click(inWindow(150, 210)); // the first row opens its menu
    m_session->click(inWindow(250, 228)); // "Copy short link"
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), shortLink, 10000);

    // Closed with a click on the icon, opened again from the command line.
    const auto icon = m_session->trayIcon();
    QVERIFY(icon);
    m_session->click(icon->geometry.center());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->mainWindow().has_value(), 10000);
    QVERIFY(commandEnds({QStringLiteral("--open")}, 0));
    QTRY_VERIFY_WITH_TIMEOUT(m_session->mainWindow().has_value(), 10000);

    QCOMPARE(m_app->state(), QProcess::Running);
    const QByteArray log = m_session->appLog();
    QCOMPARE(log.count("Info - Application started"), 1);
    QCOMPARE(m_session->requests().size(), 1);
}

void TestEndToEnd::commandLineWithoutInstance_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("sentence");
    QTest::newRow("shorten") << "--shorten" << QByteArray("Corvala is not running, so there is nothing to shorten.\n");
    QTest::newRow("restore") << "--restore" << QByteArray("Corvala is not running, so there is no link to restore.\n");
    QTest::newRow("open") << "--open" << QByteArray("Corvala is not running.\n");
    QTest::newRow("history") << "--history" << QByteArray("Corvala is not running.\n");
}

void TestEndToEnd::commandLineWithoutInstance()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, sentence);
    const QString failure = m_session->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(commandEnds({option}, 1, sentence));
    // It did not become the instance: no log, no lock or socket, no icon or window.
    QVERIFY(m_session->appLog().isEmpty());
    QCOMPARE(QDir(m_session->rootPath() + QStringLiteral("/runtime")).entryList(QDir::Files | QDir::System),
             QStringList());
    QVERIFY(m_session->visibleAppWindows().isEmpty());
}

void TestEndToEnd::commandLineAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardOutput"); // for --help, the lines that must be in it
    QTest::addColumn<QByteArray>("standardError");
    QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Corvala " CORVALA_APP_VERSION "\n")
                             << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("help with Qt's options")
        << QStringList{"-platform", "xcb", "-h"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("unknown option")
        << QStringList{"--shorten-now"} << 2 << QByteArray()
        << QByteArray("Corvala does not know the option --shorten-now; \"corvala --help\" lists the options.\n");
    QTest::newRow("two actions")
        << QStringList{"--shorten", "--open"} << 2 << QByteArray()
        << QByteArray(
               "Corvala takes one action at a time, and --open is a second one; \"corvala --help\" lists them.\n");
}

void TestEndToEnd::commandLineAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardOutput);
    QFETCH(QByteArray, standardError);
    // No session at all: without a display any start of the application would fail.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess command;
    command.setProcessEnvironment(environment);
    command.start(qEnvironmentVariable("CORVALA_EXE"), arguments);
    QVERIFY(command.waitForFinished(20000));
    QCOMPARE(command.exitStatus(), QProcess::NormalExit);
    QCOMPARE(command.exitCode(), exitCode);
    QCOMPARE(command.readAllStandardError(), standardError);
    const QByteArray output = command.readAllStandardOutput();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        QVERIFY(output.startsWith("Usage: corvala [OPTION]\n"));
        for (const char* option :
             {"  --shorten ", "  --restore ", "  --open ", "  --history ", "--help ", "--version "}) {
            QVERIFY2(output.contains(option), option);
        }
    } else {
        QCOMPARE(output, standardOutput);
    }
    QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/corvala.net/Corvala/Corvala.log")));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
