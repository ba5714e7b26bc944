// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"
#include "TrayMenu.h"

#include <QtTest>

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
};

void TestTrayMenu::initTestCase()
{
    setApplicationIdentity();
}

void TestTrayMenu::init()
{
    Settings().setShorteningEnabled(true);
}

void TestTrayMenu::entriesInOrder()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text());
        }
    }
    QCOMPARE(
        texts,
        QStringList({"Open Corvala", "Shorten links", "Shorten link on clipboard", "Restore original link", "Quit"}));
    QVERIFY(menu.switchAction()->isCheckable());
}

void TestTrayMenu::switchInStepWithSettings()
{
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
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
    menu.switchAction()->trigger();
    QVERIFY(window->shorteningEnabled());
}

void TestTrayMenu::choicesAreReported_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("signal");
    QTest::newRow("open") << "Open Corvala"
                          << "openRequested";
    QTest::newRow("shorten") << "Shorten link on clipboard"
                             << "shortenRequested";
    QTest::newRow("restore") << "Restore original link"
                             << "restoreRequested";
    QTest::newRow("quit") << "Quit"
                          << "quitRequested";
}

void TestTrayMenu::choicesAreReported()
{
    QFETCH(QString, entry);
    QFETCH(QString, signal);
    SharedSettingsFactory factory;
    TrayMenu menu(&factory);
    menu.setRestoreAvailable(true);
    const QStringList names = {"openRequested", "shortenRequested", "restoreRequested", "quitRequested"};
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const QString& name : names) {
        const QByteArray signature = "2" + name.toLatin1() + "()";
        spies.append(std::make_shared<QSignalSpy>(&menu, signature.constData()));
    }
    for (QAction* action : menu.actions()) {
        if (action->text() == entry) {
            action->trigger();
        }
    }
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(spies.at(i)->count(), names.at(i) == signal ? 1 : 0);
    }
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

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
