#include "Settings.h"
#include "TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshDefaults();
    void switchesPersistThroughNewInstance_data();
    void switchesPersistThroughNewInstance();
    void sameValueStillWritesAndEmits();
    void countersPersist();
    void patternsLandInIniFile();
    void addRejectsExactDuplicate();
    void replaceKeepsPosition();
    void replaceByOwnTextStillSaves();
    void replaceCanCreateDuplicateAndRemoveTakesFirst();
    void missingTextWarnsAndEmitsNothing_data();
    void missingTextWarnsAndEmitsNothing();
    void emptyTextIsAnEntry();
    void shorterListLeavesStaleEntriesUnread();
    void corruptIniYieldsDefaults_data();
    void corruptIniYieldsDefaults();
    void unreadableIniYieldsDefaults();

private:
    QString iniPath() const;
    void writeIni(const QByteArray& content);
};

void TestSettings::initTestCase()
{
    setApplicationIdentity();
    QVERIFY2(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QLatin1String("corvala-test")),
             "run through tests/isolated");
}

void TestSettings::init()
{
    QSettings store(QSettings::IniFormat,
                    QSettings::UserScope,
                    QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
    store.clear();
    store.sync();
}

QString TestSettings::iniPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
}

void TestSettings::writeIni(const QByteArray& content)
{
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void TestSettings::freshDefaults()
{
    Settings settings;
    QCOMPARE(settings.startOnLoginEnabled(), false);
    QCOMPARE(settings.notificationsEnabled(), true);
    QCOMPARE(settings.checkUpdateOnStartup(), true);
    QCOMPARE(settings.linkHammerEnabled(), true);
    QCOMPARE(settings.subdomainsDisabled(), false);
    QCOMPARE(settings.leasingStartUtc(), 0u);
    QCOMPARE(settings.queriesLeft(), 0u);
    QVERIFY(settings.patternStrings().isEmpty());
}

void TestSettings::switchesPersistThroughNewInstance_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("value");

    QTest::newRow("start on login") << QByteArray("startOnLoginEnabled") << "start_on_login" << true;
    QTest::newRow("notifications") << QByteArray("notificationsEnabled") << "notifications" << false;
    QTest::newRow("update check") << QByteArray("checkUpdateOnStartup") << "check_update_on_startup" << false;
    QTest::newRow("master switch") << QByteArray("linkHammerEnabled") << "link_hammer" << false;
    QTest::newRow("subdomains") << QByteArray("subdomainsDisabled") << "subdomains_disabled" << true;
}

void TestSettings::switchesPersistThroughNewInstance()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, key);
    QFETCH(bool, value);

    {
        Settings writer;
        QSignalSpy changed(&writer, &Settings::changed);
        QVERIFY(writer.setProperty(property.constData(), value));
        QCOMPARE(changed.count(), 1);
    }
    Settings reader;
    QCOMPARE(reader.property(property.constData()).toBool(), value);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(key).toString(), value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TestSettings::sameValueStillWritesAndEmits()
{
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    settings.setLinkHammerEnabled(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(QFile::exists(iniPath()));
}

void TestSettings::countersPersist()
{
    LogCapture log;
    Settings settings;
    settings.setLeasingStartUtc(4000000000u);
    settings.setQueriesLeft(199);
    QCOMPARE(Settings().leasingStartUtc(), 4000000000u);
    QCOMPARE(Settings().queriesLeft(), 199u);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("r1").toString(), QStringLiteral("4000000000"));
    QCOMPARE(ini.value("r2").toString(), QStringLiteral("199"));
    QVERIFY(log.lines().contains(QStringLiteral("Debug - Leasing moved to 4000000000")));
    QVERIFY(log.lines().contains(QStringLiteral("Debug - Queries left: 199")));
}

void TestSettings::patternsLandInIniFile()
{
    LogCapture log;
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    settings.addPattern(QStringLiteral("example.com"));
    settings.addPattern(QStringLiteral("*.example.org"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(log.lines(),
             QStringList({QStringLiteral("Debug - Adding pattern \"example.com\""),
                          QStringLiteral("Info - Pattern added."),
                          QStringLiteral("Debug - Adding pattern \"*.example.org\""),
                          QStringLiteral("Info - Pattern added.")}));

    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("clips/size").toInt(), 2);
    QCOMPARE(ini.value("clips/1/url").toString(), QStringLiteral("example.com"));
    QCOMPARE(ini.value("clips/2/url").toString(), QStringLiteral("*.example.org"));

    Settings reloaded;
    QCOMPARE(reloaded.patternStrings(), QStringList({"example.com", "*.example.org"}));
    QVERIFY(reloaded.patterns().at(1).matches(QStringLiteral("https://example.org/"), true));
}

void TestSettings::addRejectsExactDuplicate()
{
    Settings settings;
    settings.addPattern(QStringLiteral("example.com"));
    QSignalSpy changed(&settings, &Settings::changed);
    LogCapture log;
    settings.addPattern(QStringLiteral("example.com"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(log.lines().contains(QStringLiteral("Warning - Pattern not added: already present.")));

    settings.addPattern(QStringLiteral("Example.com"));
    QCOMPARE(settings.patternStrings(), QStringList({"example.com", "Example.com"}));
}

void TestSettings::replaceKeepsPosition()
{
    Settings settings;
    for (const char* text : {"a.com", "b.com", "c.com"}) {
        settings.addPattern(QString::fromLatin1(text));
    }
    LogCapture log;
    settings.replacePattern(QStringLiteral("b.com"), QStringLiteral("x.com"));
    QCOMPARE(settings.patternStrings(), QStringList({"a.com", "x.com", "c.com"}));
    QCOMPARE(Settings().patternStrings(), QStringList({"a.com", "x.com", "c.com"}));
    QVERIFY(settings.patterns().at(1).matches(QStringLiteral("http://x.com"), false));
    QCOMPARE(log.lines().constFirst(), QStringLiteral("Debug - Replacing pattern \"b.com\" with \"x.com\""));
    QCOMPARE(log.lines().constLast(), QStringLiteral("Info - Pattern replaced."));
}

void TestSettings::replaceByOwnTextStillSaves()
{
    Settings settings;
    settings.addPattern(QStringLiteral("a.com"));
    QSignalSpy changed(&settings, &Settings::changed);
    LogCapture log;
    settings.replacePattern(QStringLiteral("a.com"), QStringLiteral("a.com"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(log.lines().contains(QStringLiteral("Info - Pattern replaced.")));
    QCOMPARE(settings.patternStrings(), QStringList({"a.com"}));
}

void TestSettings::replaceCanCreateDuplicateAndRemoveTakesFirst()
{
    Settings settings;
    for (const char* text : {"a.com", "b.com", "c.com"}) {
        settings.addPattern(QString::fromLatin1(text));
    }
    settings.replacePattern(QStringLiteral("c.com"), QStringLiteral("a.com"));
    QCOMPARE(settings.patternStrings(), QStringList({"a.com", "b.com", "a.com"}));

    LogCapture log;
    settings.removePattern(QStringLiteral("a.com"));
    QCOMPARE(settings.patternStrings(), QStringList({"b.com", "a.com"}));
    QCOMPARE(Settings().patternStrings(), QStringList({"b.com", "a.com"}));
    QCOMPARE(
        log.lines(),
        QStringList({QStringLiteral("Debug - Removing pattern \"a.com\""), QStringLiteral("Info - Pattern removed.")}));
}

void TestSettings::missingTextWarnsAndEmitsNothing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("warning");
    QTest::newRow("replace") << true << "Warning - Pattern not replaced: original not found.";
    QTest::newRow("remove") << false << "Warning - Pattern not removed: original not found.";
}

void TestSettings::missingTextWarnsAndEmitsNothing()
{
    QFETCH(bool, replace);
    QFETCH(QString, warning);

    Settings settings;
    settings.addPattern(QStringLiteral("example.com"));
    QSignalSpy changed(&settings, &Settings::changed);
    LogCapture log;
    if (replace) {
        settings.replacePattern(QStringLiteral("EXAMPLE.com"), QStringLiteral("x.com"));
    } else {
        settings.removePattern(QStringLiteral("EXAMPLE.com"));
    }
    QCOMPARE(changed.count(), 0);
    QVERIFY(log.lines().contains(warning));
    QCOMPARE(settings.patternStrings(), QStringList({"example.com"}));
}

void TestSettings::emptyTextIsAnEntry()
{
    Settings settings;
    settings.addPattern(QString());
    settings.addPattern(QStringLiteral(""));
    QCOMPARE(settings.patternStrings().size(), 1);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("clips/1/url").toString(), QString());
    Settings reloaded;
    QCOMPARE(reloaded.patterns().size(), 1);
    QVERIFY(reloaded.patterns().constFirst().isNull());
}

void TestSettings::shorterListLeavesStaleEntriesUnread()
{
    Settings settings;
    for (const char* text : {"a.com", "b.com", "c.com"}) {
        settings.addPattern(QString::fromLatin1(text));
    }
    settings.removePattern(QStringLiteral("a.com"));

    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("clips/size").toInt(), 2);
    QCOMPARE(ini.value("clips/3/url").toString(), QStringLiteral("c.com"));
    QCOMPARE(Settings().patternStrings(), QStringList({"b.com", "c.com"}));
}

void TestSettings::corruptIniYieldsDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01", 9) << QStringList();
    QTest::newRow("wrong types") << QByteArray("[General]\nr2=-5\nr1=abc\nclips\\size=x\n") << QStringList();
    QTest::newRow("size beyond entries") << QByteArray("[clips]\nsize=2000000000\n1\\url=a.com\n")
                                         << QStringList({"a.com"});
    QTest::newRow("negative size") << QByteArray("[clips]\nsize=-3\n1\\url=a.com\n") << QStringList();
}

void TestSettings::corruptIniYieldsDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, patterns);
    writeIni(content);

    Settings settings;
    QCOMPARE(settings.notificationsEnabled(), true);
    QCOMPARE(settings.startOnLoginEnabled(), false);
    QCOMPARE(settings.queriesLeft(), 0u);
    QCOMPARE(settings.leasingStartUtc(), 0u);
    QCOMPARE(settings.patternStrings(), patterns);
}

void TestSettings::unreadableIniYieldsDefaults()
{
    // A folder where the file should be cannot be read by anyone, root included.
    QFile::remove(iniPath());
    QVERIFY(QDir().mkpath(iniPath()));
    Settings settings;
    QCOMPARE(settings.notificationsEnabled(), true);
    QVERIFY(settings.patternStrings().isEmpty());
    // Writes are lost; the list follows what the store holds.
    settings.addPattern(QStringLiteral("example.com"));
    QVERIFY(settings.patternStrings().isEmpty());
    QVERIFY(QDir(iniPath()).removeRecursively());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
