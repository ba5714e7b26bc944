// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Checks that Settings objects made by one SharedSettingsFactory act as one: a write to one makes
// the others emit changed() and take over the value, and a failed save surfaces as the factory's
// saveFailed(). The tests work with a fresh factory, count changed() with QSignalSpy and hang the
// instances on a local owner object or delete them by hand. Settings are stored in an INI file
// below XDG_CONFIG_HOME, so what one test writes can outlive it.
class TestSharedSettingsFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void relaysOnceToEveryOtherInstance();
    void relayedChangeReloadsPatterns();
    void saveFailureOfAnyInstanceReachesTheFactory();
    void destroyedInstanceIsSkipped();
    void singleInstanceRelaysToNobody();
    void unregisteredInstanceNeitherSendsNorHears();
    void contextHandsOutFactoryInstances();
};

void TestSharedSettingsFactory::initTestCase()
{
    setApplicationIdentity();
}

void TestSharedSettingsFactory::relaysOnceToEveryOtherInstance()
{
    SharedSettingsFactory factory;
    QObject owner;
    Settings* a = factory.create(&owner);
    Settings* b = factory.create(&owner);
    Settings* c = factory.create(&owner);
    QCOMPARE(a->parent(), &owner);
    QSignalSpy spyA(a, &Settings::changed);
    QSignalSpy spyB(b, &Settings::changed);
    QSignalSpy spyC(c, &Settings::changed);

    b->setSubdomainsDisabled(true);
    QCOMPARE(spyA.count(), 1);
    QCOMPARE(spyB.count(), 1); // its own write, no echo
    QCOMPARE(spyC.count(), 1);

    // The relay must be connected again afterwards.
    a->setSubdomainsDisabled(false);
    // The spies are not cleared, so the second write takes the counts from 1 to 2. It comes from
    // another instance than the first one, which shows that the relay works in both directions.
    QCOMPARE(spyA.count(), 2);
    QCOMPARE(spyB.count(), 2);
    QCOMPARE(spyC.count(), 2);
}

void TestSharedSettingsFactory::saveFailureOfAnyInstanceReachesTheFactory()
{
    SharedSettingsFactory factory;
    QObject owner;
    Settings* first = factory.create(&owner);
    factory.create(&owner);
    Settings* last = factory.create(&owner);
    QSignalSpy failures(&factory, &SharedSettingsFactory::saveFailed);

    // The folder of the INI file is a regular file: no write can land, not even as root.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/corvala.net");
    // Deletes the stored settings with their folder, so XDG_CONFIG_HOME must point to a disposable
    // place. A folder that does not exist counts as removed.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    last->setQueriesLeft(5);
    // Three instances exist, but one failed write must give one report, not one for each instance
    // the change is relayed to.
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.at(0).at(0).toString().contains(folder));
    // The relay does not depend on the save: the value 5 reaches the first instance although it
    // never got to the file.
    QCOMPARE(first->queriesLeft(), 5u);
    // Clears the path again, so that the next write can succeed and leave the failure count at 1.
    QVERIFY(blocker.remove());
    first->setQueriesLeft(0);
    QCOMPARE(failures.size(), 1);
}

void TestSharedSettingsFactory::relayedChangeReloadsPatterns()
{
    SharedSettingsFactory factory;
    QObject owner;
    Settings* qmlSide = factory.create(&owner);
    Settings* monitorSide = factory.create(&owner);
    QStringList seenByReceiver;
    // Qt calls receivers in the order of their connection. This one is connected after create()
    // has returned, so it runs behind whatever create() connected.
    connect(monitorSide, &Settings::changed, &owner, [&] { seenByReceiver = monitorSide->patternStrings(); });

    qmlSide->addPattern(QStringLiteral("relayed.example"));
    QVERIFY(monitorSide->patternStrings().contains(QStringLiteral("relayed.example")));
    // Receivers connected by the owner already see the reloaded list.
    QCOMPARE(seenByReceiver, monitorSide->patternStrings());
    // Takes the pattern out of the stored list, which would otherwise carry it into later tests.
    qmlSide->removePattern(QStringLiteral("relayed.example"));
}

void TestSharedSettingsFactory::destroyedInstanceIsSkipped()
{
    SharedSettingsFactory factory;
    QObject owner;
    Settings* a = factory.create(&owner);
    // Has no parent, so the caller owns and deletes it. A relay that still listed it would reach
    // freed memory at the write below.
    delete factory.create(nullptr);
    Settings* c = factory.create(&owner);
    QSignalSpy spyC(c, &Settings::changed);
    a->setNotificationsEnabled(true);
    QCOMPARE(spyC.count(), 1);
}

void TestSharedSettingsFactory::singleInstanceRelaysToNobody()
{
    SharedSettingsFactory factory;
    std::unique_ptr<Settings> only(factory.create(nullptr));
    QSignalSpy spy(only.get(), &Settings::changed);
    only->setNotificationsEnabled(true);
    QCOMPARE(spy.count(), 1);
}

void TestSharedSettingsFactory::unregisteredInstanceNeitherSendsNorHears()
{
    SharedSettingsFactory factory;
    QObject owner;
    Settings* registered = factory.create(&owner);
    // Built directly, not through create(), so the factory knows nothing of it.
    Settings local;
    QSignalSpy spyRegistered(registered, &Settings::changed);
    QSignalSpy spyLocal(&local, &Settings::changed);

    local.setNotificationsEnabled(true);
    QCOMPARE(spyRegistered.count(), 0);
    registered->setNotificationsEnabled(true);
    QCOMPARE(spyLocal.count(), 1); // only its own earlier write
}

void TestSharedSettingsFactory::contextHandsOutFactoryInstances()
{
    AppContext owner(nullptr);
    AppContext* context = &owner;
    AppContextAccess::createSettingsFactory(context);
    Settings* first = context->createSettings(this);
    Settings* second = context->createSettings(this);
    QSignalSpy spy(second, &Settings::changed);
    first->setCheckUpdateOnStartup(true);
    QCOMPARE(spy.count(), 1);
    // The parent is the test object, which outlives the local AppContext; deleting both here ends
    // them while the context still exists.
    delete first;
    delete second;
}

int main(int argc, char** argv)
{
    // Runs before QApplication is constructed, so the application starts with its identity already
    // set.
    setApplicationIdentity();
    QApplication app(argc, argv);
    TestSharedSettingsFactory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedsettingsfactory.moc"
