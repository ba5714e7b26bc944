// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "ShorteningPause.h"
#include "TestSupport.h"
#include "TrayMenu.h"

#include <QtTest>

// Runs the tray menu and the shortening pause against settings objects from a
// SharedSettingsFactory that each test makes for itself. A test changes one side, by triggering a
// menu action or calling a setter, and reads the effect on the other side or through a QSignalSpy.
// The on/off value outlives the Settings object that wrote it, so the tests share it and init()
// sets it back to on before each one. The two pause tests use no menu: they show that the pause
// works through the settings alone.
class TestTrayMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void entriesInOrder();
    void switchInStepWithSettings();
    void choicesAreReported_data();
    void choicesAreReported();
    void restoreOnlyWhenThereIsAnOriginal();
    void recentLinksAreCopied();
    void pauseEndsByItself();
    void switchOnEndsThePause();
};

void TestTrayMenu::initTestCase()
{
    // Runs once, before the first init() creates a Settings object.
    setApplicationIdentity();
}

void TestTrayMenu::init()
{
    // A check that fails halfway can leave shortening off; without this line the next test would
    // start from that value.
    Settings().setShorteningEnabled(true);
}

void TestTrayMenu::entriesInOrder()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        // Separators can carry a text too, as the heading of the recent links does, so they are
        // told apart by kind.
        if (!action->isSeparator()) {
            texts.append(action->text());
        }
    }
    QCOMPARE(texts,
             QStringList({"Open Corvala",
                          "Shorten links",
                          "Pause for 1 hour",
                          "Shorten link on clipboard",
                          "Restore original link",
                          "History",
                          "Settings",
                          "Quit"}));
    QVERIFY(menu.switchAction()->isCheckable());
}

void TestTrayMenu::switchInStepWithSettings()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    // Plays the main window's part: a second settings object from the factory the menu uses. No
    // event loop runs between a change and its check below, so each side has to follow at once.
    Settings* window = factory.create(&factory);
    QVERIFY(menu.switchAction()->isChecked());

    // The window's switch moves the entry ...
    window->setShorteningEnabled(false);
    QVERIFY(!menu.switchAction()->isChecked());
    window->setShorteningEnabled(true);
    QVERIFY(menu.switchAction()->isChecked());

    // ... and the entry moves the setting the window shows.
    menu.switchAction()->trigger();
    QVERIFY(!menu.switchAction()->isChecked());
    QVERIFY(!window->shorteningEnabled());
    // Back on again, so that both directions of the entry are covered.
    menu.switchAction()->trigger();
    QVERIFY(window->shorteningEnabled());
}

void TestTrayMenu::choicesAreReported_data()
{
    // The text has to match the menu's exactly: if no entry matches, nothing is triggered and the
    // expected signal counts 0 instead of 1. "Shorten links" has no row, as
    // switchInStepWithSettings() covers it.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("signal");
    QTest::newRow("open") << "Open Corvala"
                          << "openRequested";
    QTest::newRow("shorten") << "Shorten link on clipboard"
                             << "shortenRequested";
    QTest::newRow("restore") << "Restore original link"
                             << "restoreRequested";
    QTest::newRow("pause") << "Pause for 1 hour"
                           << "pauseRequested";
    QTest::newRow("history") << "History"
                             << "historyRequested";
    QTest::newRow("settings") << "Settings"
                              << "settingsRequested";
    QTest::newRow("quit") << "Quit"
                          << "quitRequested";
}

void TestTrayMenu::choicesAreReported()
{
    QFETCH(QString, entry);
    QFETCH(QString, signal);
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    // The entry starts out disabled; this puts it in the state in which a user can choose it.
    menu.setRestoreAvailable(true);
    // Holds every signal the data rows name. One missing here would go unnoticed: its row would
    // expect 0 from all spies and pass.
    const QStringList names = {"openRequested",
                               "shortenRequested",
                               "restoreRequested",
                               "pauseRequested",
                               "historyRequested",
                               "settingsRequested",
                               "quitRequested"};
    // A QSignalSpy is a QObject and cannot be copied into a list, hence the pointers.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const QString& name : names) {
        // The "2" is what the SIGNAL() macro puts before a signature; it is added by hand because
        // the names are strings here, giving for instance "2openRequested()".
        const QByteArray signature = "2" + name.toLatin1() + "()";
        spies.append(std::make_shared<QSignalSpy>(&menu, signature.constData()));
    }
    for (QAction* action : menu.actions()) {
        if (action->text() == entry) {
            action->trigger();
        }
    }
    // For the row "pause", pauseRequested has to count 1 and the other six 0.
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(spies.at(i)->count(), names.at(i) == signal ? 1 : 0);
    }
    // The menu only reports "Pause for 1 hour": had it switched shortening off itself, this would
    // read false.
    QVERIFY(Settings().shorteningEnabled());
}

void TestTrayMenu::restoreOnlyWhenThereIsAnOriginal()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    QVERIFY(!menu.restoreAction()->isEnabled());
    menu.setRestoreAvailable(true);
    QVERIFY(menu.restoreAction()->isEnabled());
    menu.setRestoreAvailable(false);
    QVERIFY(!menu.restoreAction()->isEnabled());
}

// The five newest, before "History"; a click copies the link as it is, "&" and all.
void TestTrayMenu::recentLinksAreCopied()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    QStringList links;
    // One link more than the menu shows, so that the oldest, number 5, has to be left out.
    for (int i = 0; i < 6; ++i) {
        links.append(QStringLiteral("https://s.example/%1?a=1&b=2").arg(i));
    }
    menu.setRecentLinks(links);
    QStringList texts;
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text().startsWith(QLatin1String("https://"))) {
            texts.append(action->text());
            // Keeps the first link entry, which belongs to links.first().
            chosen = chosen ? chosen : action;
        } else if (action->text() == QLatin1String("History")) {
            // Checked on reaching "History": all the link entries must have come by then.
            QCOMPARE(texts.size(), TrayMenu::RecentLinks);
        }
    }
    // Counted again after the loop, which catches links placed after "History" and a menu without
    // that entry.
    QCOMPARE(texts.size(), TrayMenu::RecentLinks);
    // A single "&" in a menu text marks the shortcut letter, so the entry doubles it: "a=1&b=2"
    // becomes "a=1&&b=2". The signal below has to carry the link with the single one.
    QCOMPARE(texts.first(), QStringLiteral("https://s.example/0?a=1&&b=2"));
    QSignalSpy copied(&menu, &TrayMenu::copyRequested);
    chosen->trigger();
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied.at(0).at(0).toString(), links.first());

    menu.setRecentLinks({});
    for (QAction* action : menu.actions()) {
        QVERIFY(!action->text().startsWith(QLatin1String("https://")));
        // Only the separator with a text is the heading; plain ones may stay visible.
        if (action->isSeparator() && !action->text().isEmpty()) {
            QVERIFY2(!action->isVisible(), "the section of recent links shows without links");
        }
    }
}

void TestTrayMenu::pauseEndsByItself()
{
    SharedSettingsFactory factory;
    Settings* settings = factory.create(&factory);
    ShorteningPause pause(settings, nullptr);
    QSignalSpy changed(&pause, &ShorteningPause::changed);
    // Taken before the pause begins, so the end is at least 200 ms after it however long the call
    // takes.
    const QDateTime before = QDateTime::currentDateTime();
    pause.pause(std::chrono::milliseconds(200));
    QVERIFY(!settings->shorteningEnabled());
    QVERIFY(pause.until() >= before.addMSecs(200));
    // The start of the pause is reported within the call; the wait below is for the second signal,
    // at its end, and runs the event loop that the timer needs.
    QCOMPARE(changed.size(), 1);
    QVERIFY(changed.wait());
    QVERIFY(settings->shorteningEnabled());
    QVERIFY(!pause.until().isValid());
}

void TestTrayMenu::switchOnEndsThePause()
{
    SharedSettingsFactory factory;
    Settings* settings = factory.create(&factory);
    ShorteningPause pause(settings, nullptr);
    // Far longer than the test runs, so only the switch can have ended the pause.
    pause.pause(std::chrono::hours(1));
    QVERIFY(pause.until().isValid());
    settings->setShorteningEnabled(true);
    QVERIFY(!pause.until().isValid());
    // Found by its object name, so the timer must stay a child called "pauseTimer". Left running,
    // it would still fire after the pause was over.
    QVERIFY(!pause.findChild<QTimer*>(QStringLiteral("pauseTimer"))->isActive());
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
