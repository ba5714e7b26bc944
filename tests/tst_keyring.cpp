// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyStore.h"
#include "ServiceSetup.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QString Secret = QStringLiteral("keyring0secret0never0in0clear0on0disk");
const QString Server = QStringLiteral("https://s.example.org");

// What the Secret Service holds for Corvala, as secret-tool prints it.
QString keyringItems()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"),
                QStringLiteral("--all"),
                QStringLiteral("server"),
                QCoreApplication::organizationName()});
    if (!tool.waitForFinished(10000)) {
        return QStringLiteral("secret-tool did not finish");
    }
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

// Files under the test's home and XDG folders that hold `text` as it is.
QStringList filesContaining(const QString& text)
{
    QStringList found;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        QDirIterator it(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
                found.append(file.fileName());
            }
        }
    }
    return found;
}

} // namespace

// The keys in a real Secret Service (run through tests/with-keyring): stored per service and
// server, read back by a later run, never in clear on disk.
class TestKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyIsStoredInKeyringOnly();
    void pinnedKeyStaysOutOfKeyring();
    void keyUnderUnnormalisedAddressIsKept();
};

void TestKeyring::initTestCase()
{
    setApplicationIdentity();
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "run through tests/with-keyring");
    QVERIFY2(qEnvironmentVariable("XDG_DATA_HOME").contains(QLatin1String("corvala-test")),
             "run through tests/isolated");
}

void TestKeyring::keyIsStoredInKeyringOnly()
{
    LogCapture log;
    Settings settings;
    KeyStore store(QCoreApplication::organizationName());
    ServiceChoice defaults;
    defaults.kind = QStringLiteral("bitly");
    {
        ServiceSetup setup(&settings, &store, {}, defaults, {});
        setup.setKind(QStringLiteral("shlink"));
        setup.setUrl(Server);
        QTRY_VERIFY(setup.isReady());
        QVERIFY(setup.incomplete());
        setup.setKey(Secret);
        QTRY_VERIFY(keyringItems().contains(QStringLiteral("secret = ") + Secret));
        // The keyring's own window says whose key it is.
        QTRY_VERIFY2(keyringItems().contains(QStringLiteral("label = Corvala: Shlink key for s.example.org\n")),
                     qPrintable(keyringItems()));
        QVERIFY(store.keyringAvailable());
    }
    const QString items = keyringItems();
    QVERIFY2(items.contains(QStringLiteral("attribute.user = ") + ServiceSetup::keyEntry("shlink", Server)),
             qPrintable(items));

    // A later run finds it under the same service and server, and not under another server.
    KeyStore later(QCoreApplication::organizationName());
    ServiceSetup again(&settings, &later, {}, defaults, {});
    QVERIFY(!again.isReady());
    QTRY_VERIFY(again.isReady());
    QCOMPARE(again.key(), Secret);
    QCOMPARE(again.choice().key, Secret);
    // A corrected address takes the key along: the keyring holds it under the new one only.
    const QString other = QStringLiteral("https://other.example.org");
    again.setUrl(other);
    QTRY_VERIFY(again.isReady());
    QCOMPARE(again.key(), Secret);
    QTRY_VERIFY(keyringItems().contains(QStringLiteral("attribute.user = ") + ServiceSetup::keyEntry("shlink", other)));
    QTRY_VERIFY(
        !keyringItems().contains(QStringLiteral("attribute.user = ") + ServiceSetup::keyEntry("shlink", Server)));
    QTRY_VERIFY(keyringItems().contains(QStringLiteral("label = Corvala: Shlink key for other.example.org\n")));
    QVERIFY(later.keyringAvailable());

    QCOMPARE(filesContaining(Secret), QStringList());
    QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(Secret));

    // An emptied key leaves no entry behind.
    again.setUrl(Server);
    QCOMPARE(again.key(), Secret);
    QTRY_VERIFY(
        keyringItems().contains(QStringLiteral("attribute.user = ") + ServiceSetup::keyEntry("shlink", Server)));
    again.setKey(QString());
    QTRY_VERIFY(!keyringItems().contains(Secret));
    // The keyring has answered every job before the stores go.
    QTRY_COMPARE(later.pendingJobs(), 0);
    QTRY_COMPARE(store.pendingJobs(), 0);
}

void TestKeyring::pinnedKeyStaysOutOfKeyring()
{
    Settings settings;
    KeyStore store(QCoreApplication::organizationName());
    ServiceChoice pinned;
    pinned.kind = QStringLiteral("bitly");
    pinned.key = QStringLiteral("pinned0key0from0the0deployment");
    ServiceSetup setup(&settings, &store, pinned, {}, {});
    QVERIFY(setup.isReady());
    setup.setKey(Secret);

    // Jobs run in order: once a later write is in, an earlier one would be too.
    store.write(QStringLiteral("fence"), QStringLiteral("fence0value"));
    QTRY_VERIFY(keyringItems().contains(QStringLiteral("fence0value")));
    const QString items = keyringItems();
    QVERIFY2(!items.contains(Secret), qPrintable(items));
    QVERIFY(!items.contains(pinned.key));
    QTRY_COMPARE(store.pendingJobs(), 0);
    QVERIFY(store.keyringAvailable());
}

// A key stored under an address as the user once spelled it is found, and moves to the entry of
// the normalised address.
void TestKeyring::keyUnderUnnormalisedAddressIsKept()
{
    const QString spelled = QStringLiteral("https://Keys.Example.org:443/");
    const QString oldEntry = ServiceSetup::legacyKeyEntry(QStringLiteral("yourls"), spelled);
    QVERIFY(oldEntry != ServiceSetup::keyEntry(QStringLiteral("yourls"), spelled));
    KeyStore store(QCoreApplication::organizationName());
    store.write(oldEntry, Secret);
    QTRY_VERIFY(keyringItems().contains(QStringLiteral("attribute.user = ") + oldEntry));

    Settings settings;
    settings.setServiceKind(QStringLiteral("yourls"));
    settings.setServiceUrl(spelled);
    ServiceSetup setup(&settings, &store, {}, {}, {});
    QTRY_VERIFY(setup.isReady());
    QCOMPARE(setup.key(), Secret);
    QTRY_VERIFY(!keyringItems().contains(QStringLiteral("attribute.user = ") + oldEntry));
    QVERIFY(keyringItems().contains(QStringLiteral("attribute.user = ")
                                    + ServiceSetup::keyEntry(QStringLiteral("yourls"), spelled)));
    QTRY_COMPARE(store.pendingJobs(), 0);
    QVERIFY(store.keyringAvailable());
}

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
