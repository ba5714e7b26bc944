// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Exercises Settings against a real INI file, and checks both what its getters return and what
// ends up on disk. QtTest runs initTestCase() once and init() before each test function and each
// data row, so a test starts from a cleared store. Tests write through one Settings object, then
// read back through a second one, through a plain QSettings, or as raw bytes from iniPath().
// writeIni() goes the other way and plants a hand-made file, which has to happen before the
// Settings object that should read it is built. Signals are counted with QSignalSpy and log text
// is gathered by LogCapture, so both are created after the setup calls they should not see.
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
    void serviceWorkedIsWrittenOnce();
    void countersPersist();
    void heldCountIsReadAtOnceAndWrittenBySave();
    void countIsRewrittenWhereItStands();
    void countFollowsTheFileRewrittenInPlace();
    void patternsLandInIniFile();
    void addRejectsExactDuplicate();
    void replaceKeepsPosition();
    void patternKeepsItsService();
    void replaceByOwnTextStillSaves();
    void replaceCanCreateDuplicateAndRemoveTakesFirst();
    void missingTextWarnsAndEmitsNothing_data();
    void missingTextWarnsAndEmitsNothing();
    void emptyTextIsAnEntry();
    void shorterListLeavesStaleEntriesUnread();
    void overlongPatternIsSkippedByPosition();
    void overlongPatternIsRefused_data();
    void overlongPatternIsRefused();
    void tenThousandPatternsAllMatch();
    void corruptIniYieldsDefaults_data();
    void corruptIniYieldsDefaults();
    void unwritableStoreKeepsValuesForTheRun_data();
    void unwritableStoreKeepsValuesForTheRun();
    void windowHeightStoredOrNone_data();
    void windowHeightStoredOrNone();

private:
    QString iniPath() const;
    void writeIni(const QByteArray& content);
};

void TestSettings::initTestCase()
{
    // init() builds its QSettings from the organization and application names, so the identity has
    // to be set before the first test runs.
    setApplicationIdentity();
    // init() clears the user-scope store, which would wipe the real settings of whoever starts the
    // binary by hand. A failure here makes QtTest skip the test functions, so the path is checked
    // before anything is cleared.
    QVERIFY2(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QLatin1String("corvala-test")),
             "run through tests/isolated");
}

void TestSettings::init()
{
    QSettings store(QSettings::IniFormat,
                    QSettings::UserScope,
                    QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
    // clear() drops the keys in memory and sync() brings the file into line, so tests that open
    // the file themselves do not meet keys from the test before.
    store.clear();
    store.sync();
}

QString TestSettings::iniPath() const
{
    // Spelled out by hand instead of asked from Settings, so a change of the store's location
    // shows up as a failure. It has to name the same file that init() clears; on Linux the base
    // folder follows XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/corvala.net/Corvala.ini");
}

void TestSettings::writeIni(const QByteArray& content)
{
    // The folder may not exist yet, and QFile does not create one. A failed QVERIFY in this helper
    // marks the test as failed but returns to the caller, which carries on.
    QVERIFY(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The data reaches the disk when the QFile is destroyed at the end of this function, so a
    // Settings built after the call sees the whole content.
    file.write(content);
}

void TestSettings::freshDefaults()
{
    Settings settings;
    QCOMPARE(settings.startOnLoginEnabled(), false);
    QCOMPARE(settings.notificationsEnabled(), true);
    QCOMPARE(settings.checkUpdateOnStartup(), true);
    QCOMPARE(settings.shorteningEnabled(), true);
    QCOMPARE(settings.subdomainsDisabled(), false);
    QCOMPARE(settings.serviceWorked(), false);
    // The u suffix matters: QCOMPARE wants both sides to have the same type, and the counters are
    // unsigned.
    QCOMPARE(settings.leasingStartUtc(), 0u);
    QCOMPARE(settings.queriesLeft(), 0u);
    QVERIFY(settings.patternStrings().isEmpty());
}

void TestSettings::switchesPersistThroughNewInstance_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("value");

    // Each row holds the opposite of the value freshDefaults() expects. A switch that was not
    // stored, or was stored under another key, would read back as its default and fail.
    QTest::newRow("start on login") << QByteArray("startOnLoginEnabled") << "start_on_login" << true;
    QTest::newRow("notifications") << QByteArray("notificationsEnabled") << "notifications" << false;
    QTest::newRow("update check") << QByteArray("checkUpdateOnStartup") << "check_update_on_startup" << false;
    QTest::newRow("master switch") << QByteArray("shorteningEnabled") << "link_hammer" << false;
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
        // setProperty() returns true only for a property declared with Q_PROPERTY, so a misspelt
        // name in a row fails here instead of quietly creating a dynamic property.
        QVERIFY(writer.setProperty(property.constData(), value));
        QCOMPARE(changed.count(), 1);
    }
    // The writer is already destroyed, so the value has to come from somewhere that outlives it.
    // The plain QSettings below then pins down the key and its spelling as the text true or false.
    Settings reader;
    QCOMPARE(reader.property(property.constData()).toBool(), value);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(key).toString(), value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TestSettings::sameValueStillWritesAndEmits()
{
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    // Shortening is on by default, so this call changes no value and still emits once.
    // setServiceWorked() and setWindowHeight() behave differently: a repeated value emits nothing
    // there.
    settings.setShorteningEnabled(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(QFile::exists(iniPath()));
}

// Remembered for every later start; a second success leaves the file alone.
void TestSettings::serviceWorkedIsWrittenOnce()
{
    {
        Settings writer;
        QSignalSpy changed(&writer, &Settings::changed);
        writer.setServiceWorked();
        QCOMPARE(changed.count(), 1);
        writer.setServiceWorked();
        QCOMPARE(changed.count(), 1);
    }
    QVERIFY(Settings().serviceWorked());
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("service_worked")).toString(), QStringLiteral("true"));
}

void TestSettings::countersPersist()
{
    LogCapture log;
    Settings settings;
    // 4000000000 is above the largest signed 32-bit value, 2147483647, and below the unsigned
    // limit, 4294967295. A signed int anywhere on the way to the file and back would spoil it.
    settings.setLeasingStartUtc(4000000000u);
    settings.setQueriesLeft(199);
    // These temporaries are built while the first object is still alive, so a counter must be
    // visible without waiting for its writer to be destroyed.
    QCOMPARE(Settings().leasingStartUtc(), 4000000000u);
    QCOMPARE(Settings().queriesLeft(), 199u);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("r1").toString(), QStringLiteral("4000000000"));
    QCOMPARE(ini.value("r2").toString(), QStringLiteral("199"));
    QVERIFY(log.lines().contains(QStringLiteral("Debug - Leasing moved to 4000000000")));
    QVERIFY(log.lines().contains(QStringLiteral("Debug - Queries left: 199")));
}

void TestSettings::heldCountIsReadAtOnceAndWrittenBySave()
{
    Settings settings;
    Settings other;
    QSignalSpy changed(&settings, &Settings::changed);
    QSignalSpy otherChanged(&other, &Settings::changed);
    settings.setQueriesLeft(200);
    settings.setLeasingStartUtc(1000);
    // Holding changes the count in memory and leaves the file alone. The other instance reads 199
    // at once, which means the held value is shared between instances, while the file still says
    // 200 until save().
    settings.holdQueriesLeft(199);
    QCOMPARE(other.queriesLeft(), 199u);
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r2").toUInt(), 200u);

    settings.save();
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r2").toUInt(), 199u);
    // r1 was written by its own setter; saving the held count must not disturb it.
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r1").toUInt(), 1000u);
    // The counters are no choice of the user's: nothing reloads for them.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(otherChanged.count(), 0);
}

// The count after a request changes a few digits of the file and nothing else; every later read
// and write, in this process or another, has it.
void TestSettings::countIsRewrittenWhereItStands()
{
    Settings settings;
    settings.addPattern(QStringLiteral("example.com"));
    settings.setQueriesLeft(150);
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The comparison further down replaces this exact line, so the test first makes sure that it
    // is there, with a line break on both sides and no spaces around the equals sign.
    QVERIFY2(before.contains("\nr2=150\n"), before.constData());
    // QSettings normally saves by writing a new file and renaming it over the old one, which gives
    // a new inode. An unchanged inode therefore shows that the digits were overwritten in the
    // existing file.
    const auto inode = [this] {
        struct stat status = {};
        return ::stat(QFile::encodeName(iniPath()).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const auto written = inode();

    settings.holdQueriesLeft(149);
    settings.save();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 149 has as many digits as 150, so the rest of the file can stay byte for byte as it was, the
    // pattern list included.
    QCOMPARE(file.readAll(), QByteArray(before).replace("\nr2=150\n", "\nr2=149\n"));
    file.close();
    QCOMPARE(inode(), written);
    QCOMPARE(Settings().queriesLeft(), 149u);
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r2").toUInt(), 149u);

    // A later write through the store keeps the count, and one with fewer digits goes that way.
    settings.setNotificationsEnabled(false);
    // The digits were changed without going through QSettings. If a store write worked from an
    // outdated copy, saving the notifications switch would bring 150 back.
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r2").toUInt(), 149u);
    // Going from 149 to 99 shortens the line, so everything after it has to move and overwriting
    // digits in place is not enough.
    settings.setQueriesLeft(99);
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("r2").toUInt(), 99u);
    QCOMPARE(settings.patternStrings(), QStringList{QStringLiteral("example.com")});

    // A file laid out by hand is written through the store.
    writeIni("[General]\nr2 = 150\n");
    Settings reread;
    QCOMPARE(reread.queriesLeft(), 150u);
    reread.holdQueriesLeft(149);
    reread.save();
    QCOMPARE(Settings().queriesLeft(), 149u);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("r2=149"));
}

// Another program rewrites the file in place between two counts, of the very same size, with the
// count's line moved: the next count goes where the line is now, and nothing else changes.
void TestSettings::countFollowsTheFileRewrittenInPlace()
{
    Settings settings;
    // True is the default, but the setter writes it anyway, and that puts a notifications line
    // right before the r2 line for the swap below.
    settings.setNotificationsEnabled(true);
    settings.setQueriesLeft(150);
    settings.holdQueriesLeft(149);
    settings.save();
    QFile file(iniPath());
    // ReadWrite does not truncate, so the same file is changed in place.
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray written = file.readAll();
    QVERIFY2(written.contains("\nnotifications=true\nr2=149\n"), written.constData());
    // The two lines trade places and the size stays equal. Counted from the start of the pair, the
    // digits move from bytes 22 to 24 to bytes 3 to 5. A count written at the old place would land
    // in the other line and turn true into t148.
    const QByteArray moved
        = QByteArray(written).replace("\nnotifications=true\nr2=149\n", "\nr2=149\nnotifications=true\n");
    // readAll() left the position at the end of the file; without the seek the new content would
    // be appended.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(moved), moved.size());
    file.close();

    settings.holdQueriesLeft(148);
    settings.save();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(moved).replace("\nr2=149\n", "\nr2=148\n"));
    file.close();
    QCOMPARE(Settings().queriesLeft(), 148u);
    QVERIFY(Settings().notificationsEnabled());
}

void TestSettings::patternsLandInIniFile()
{
    LogCapture log;
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    settings.addPattern(QStringLiteral("example.com"));
    settings.addPattern(QStringLiteral("*.example.org"));
    QCOMPARE(changed.count(), 2);
    // The whole log is compared, so an additional line from addPattern() would fail as well.
    QCOMPARE(log.lines(),
             QStringList({QStringLiteral("Debug - Adding pattern \"example.com\""),
                          QStringLiteral("Info - Pattern added."),
                          QStringLiteral("Debug - Adding pattern \"*.example.org\""),
                          QStringLiteral("Info - Pattern added.")}));

    QSettings ini(iniPath(), QSettings::IniFormat);
    // The list is stored as a QSettings array named clips, with entries counted from 1 and their
    // number under size. Entry 2 in the file is therefore index 1 in patterns().
    QCOMPARE(ini.value("clips/size").toInt(), 2);
    QCOMPARE(ini.value("clips/1/url").toString(), QStringLiteral("example.com"));
    QCOMPARE(ini.value("clips/2/url").toString(), QStringLiteral("*.example.org"));

    Settings reloaded;
    QCOMPARE(reloaded.patternStrings(), QStringList({"example.com", "*.example.org"}));
    // The reloaded text must also be parsed into a working pattern. With subdomains allowed, the
    // leading "*." also accepts the bare domain.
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

    // Duplicates are compared with case, so a text that differs only in a capital letter becomes a
    // second entry.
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
    // patterns() holds the parsed form beside patternStrings(). Checking a match at the same index
    // shows that both were replaced together.
    QVERIFY(settings.patterns().at(1).matches(QStringLiteral("http://x.com"), false));
    QCOMPARE(log.lines().constFirst(), QStringLiteral("Debug - Replacing pattern \"b.com\" with \"x.com\""));
    QCOMPARE(log.lines().constLast(), QStringLiteral("Info - Pattern replaced."));
}

void TestSettings::patternKeepsItsService()
{
    Settings settings;
    for (const char* text : {"a.com", "b.com", "c.com"}) {
        settings.addPattern(QString::fromLatin1(text));
    }
    const QString work = QStringLiteral("shlink https://s.corp.example");
    settings.setPatternService(QStringLiteral("b.com"), work);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("clips/2/url").toString(), QStringLiteral("b.com"));
    QCOMPARE(ini.value("clips/2/service").toString(), work);
    // A pattern without a service of its own has no service key at all, rather than an empty one.
    QVERIFY(!ini.contains("clips/1/service"));
    QCOMPARE(Settings().patternService(QStringLiteral("b.com")), work);

    // An edit keeps it; a deletion drops it, undoing the deletion brings it back.
    settings.replacePattern(QStringLiteral("b.com"), QStringLiteral("b.com/x"));
    QCOMPARE(settings.patternService(QStringLiteral("b.com/x")), work);
    settings.removePattern(QStringLiteral("b.com/x"));
    QCOMPARE(settings.patternService(QStringLiteral("b.com/x")), QString());
    // This QSettings was opened before the removal and has to re-read the file to see it.
    ini.sync();
    // After the removal c.com moves up to entry 2, where the service of the deleted pattern used
    // to stand. If the old key were left behind, c.com would take over that service.
    QVERIFY(!ini.contains("clips/2/service"));
    // The position counts from 0 here, so 1 puts the text back between a.com and c.com. Only the
    // text is passed in; the service comes back by that text, although the file no longer had it.
    settings.insertPattern(1, QStringLiteral("b.com/x"));
    QCOMPARE(Settings().patternService(QStringLiteral("b.com/x")), work);

    // A service forgotten: its patterns use the default.
    settings.forgetPatternService(work);
    QCOMPARE(Settings().patternService(QStringLiteral("b.com/x")), QString());
    QCOMPARE(Settings().patternStrings(), QStringList({"a.com", "b.com/x", "c.com"}));
}

void TestSettings::replaceByOwnTextStillSaves()
{
    Settings settings;
    settings.addPattern(QStringLiteral("a.com"));
    QSignalSpy changed(&settings, &Settings::changed);
    LogCapture log;
    // addPattern() refuses a text that is already in the list, but replacing an entry by its own
    // text is not treated as a duplicate: it saves, emits and logs like any other edit.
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
    // Replacing does not check for duplicates, so the list may hold the same text twice and code
    // that looks up by text has to cope with that.
    settings.replacePattern(QStringLiteral("c.com"), QStringLiteral("a.com"));
    QCOMPARE(settings.patternStrings(), QStringList({"a.com", "b.com", "a.com"}));

    LogCapture log;
    settings.removePattern(QStringLiteral("a.com"));
    // The order shows which copy went. Taking the first a.com leaves b.com, a.com; taking the last
    // would have left a.com, b.com.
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
        // The text differs from the stored one only in case, so this also shows that the lookup is
        // case-sensitive, as the duplicate check in addPattern() is.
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
    // A null text is accepted as an entry and survives a reload. Code that walks patterns() must
    // expect an element whose isNull() is true.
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
    // Writing b.com and c.com to entries 1 and 2 does not erase entry 3, which still says c.com.
    // The size of 2 is what keeps it from being read as a third pattern.
    QCOMPARE(ini.value("clips/3/url").toString(), QStringLiteral("c.com"));
    QCOMPARE(Settings().patternStrings(), QStringList({"b.com", "c.com"}));
}

// A pattern past the limit in the file is left out, and the log names its place, never its text.
void TestSettings::overlongPatternIsSkippedByPosition()
{
    // The prefix example.com/ has 12 characters, so 12 plus MaxLength - 12 is exactly the limit.
    // The next line adds one letter more and ends one past it.
    const QByteArray atLimit = "example.com/" + QByteArray(Pattern::MaxLength - 12, 'a');
    const QByteArray overLimit = "example.org/" + QByteArray(Pattern::MaxLength - 11, 'b');
    writeIni("[clips]\n1\\url=first.com\n2\\url=" + overLimit + "\n3\\url=" + atLimit + "\n4\\url=last.com\nsize=4\n");
    LogCapture log;
    Settings settings;
    QCOMPARE(settings.patternStrings(),
             QStringList({QStringLiteral("first.com"), QString::fromLatin1(atLimit), QStringLiteral("last.com")}));
    // Index 1 is the third entry of the file, because the skipped one leaves no hole in the list.
    // The link repeats the 2036 letters, 2048 minus the 12 of the prefix, so the longest allowed
    // pattern is matched in full.
    QVERIFY(settings.patterns().at(1).matches(QStringLiteral("https://example.com/") + QString(2036, QLatin1Char('a')),
                                              false));
    // The position in the message is the entry number in the file, counted from 1. The exact
    // comparison also rules out any other line, such as one that quotes the pattern.
    QCOMPARE(log.lines(),
             QStringList{QStringLiteral("Warning - Pattern skipped, longer than 2048 characters, at position: 2")});
}

void TestSettings::overlongPatternIsRefused_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("warning");
    QTest::newRow("add") << false << "Warning - Pattern not added: longer than 2048 characters.";
    QTest::newRow("replace") << true << "Warning - Pattern not replaced: longer than 2048 characters.";
}

void TestSettings::overlongPatternIsRefused()
{
    QFETCH(bool, replace);
    QFETCH(QString, warning);
    Settings settings;
    settings.addPattern(QStringLiteral("first.com"));
    QSignalSpy changed(&settings, &Settings::changed);
    // 12 characters plus MaxLength - 11 makes 2049, the shortest text that must be refused.
    const QString tooLong = QStringLiteral("example.com/") + QString(Pattern::MaxLength - 11, QLatin1Char('x'));
    LogCapture log;
    if (replace) {
        settings.replacePattern(QStringLiteral("first.com"), tooLong);
    } else {
        settings.addPattern(tooLong);
    }
    // The warning is the sole line, without the debug line that normally quotes the pattern. The
    // length must therefore be checked before that line is logged.
    QCOMPARE(log.lines(), QStringList{warning});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.patternStrings(), QStringList{QStringLiteral("first.com")});
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("clips/size").toInt(), 1);

    // The limit itself is a pattern.
    const QString atLimit = tooLong.left(Pattern::MaxLength);
    if (replace) {
        settings.replacePattern(QStringLiteral("first.com"), atLimit);
    } else {
        settings.addPattern(atLimit);
    }
    QVERIFY(settings.patternStrings().contains(atLimit));
}

// A list of ten thousand sites loads whole, in order, and every entry still finds its links, in
// every instance of the settings.
void TestSettings::tenThousandPatternsAllMatch()
{
    const int count = 10000;
    QByteArray ini = "[clips]\n";
    for (int i = 1; i <= count; ++i) {
        ini += QByteArray::number(i) + "\\url=" + (i % 2 ? "*.site" : "site") + QByteArray::number(i)
            + ".example.com/path/*\n";
    }
    ini += "size=" + QByteArray::number(count) + "\n";
    writeIni(ini);
    const auto site = [](int i) {
        return QStringLiteral("https://%1site%2.example.com/path/page").arg(i % 2 ? "www." : "").arg(i);
    };

    Settings settings;
    Settings other;
    QCOMPARE(settings.patterns().size(), count);
    QCOMPARE(other.patternStrings(), settings.patternStrings());
    // The first entry that takes a link is its own one, as the monitor scans them.
    const auto firstMatch = [](const Settings& from, const QString& link) {
        const Patterns& patterns = from.patterns();
        for (int i = 0; i < patterns.size(); ++i) {
            if (patterns.at(i).matches(link, true)) {
                return i + 1;
            }
        }
        return 0;
    };
    // Each search walks the list from its start, so trying all sites would cost about 50 million
    // matches. A step of 97 tries 104 of them, and because it is odd, the tries alternate between
    // wildcard and plain entries.
    for (int i = 1; i <= count; i += 97) {
        QCOMPARE(firstMatch(settings, site(i)), i);
        // An extra label in front: the odd ones name it with "*.", the even ones take it only
        // with subdomains.
        const QString extra = QStringLiteral("https://www.site%1.example.com/path/page").arg(i);
        QVERIFY(settings.patterns().at(i - 1).matches(extra, true));
        QCOMPARE(settings.patterns().at(i - 1).matches(extra, false), i % 2 == 1);
    }
    QCOMPARE(firstMatch(other, site(count)), count);
    // The first link has a known host but the wrong path, the second the right path but only the
    // parent domain. Neither may be taken by any of the entries.
    QCOMPARE(firstMatch(settings, QStringLiteral("https://site1.example.com/other/page")), 0);
    QCOMPARE(firstMatch(settings, QStringLiteral("https://example.com/path/page")), 0);
    // Each entry matches its own site.
    for (int i = 1; i <= count; ++i) {
        QVERIFY(settings.patterns().at(i - 1).matches(site(i), true));
    }
}

void TestSettings::corruptIniYieldsDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("patterns");
    // The length is given because the data begins with a zero byte; without it, QByteArray would
    // stop there and the row would test an empty file.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01", 9) << QStringList();
    // Neither counter may wrap or fail: r2=-5 has to read as 0, not as 4294967291, and the text
    // abc as 0 too.
    QTest::newRow("wrong types") << QByteArray("[General]\nr2=-5\nr1=abc\nclips\\size=x\n") << QStringList();
    // A size far beyond the entries must neither add empty patterns nor keep the list from
    // loading; the one real entry is the result.
    QTest::newRow("size beyond entries") << QByteArray("[clips]\nsize=2000000000\n1\\url=a.com\n")
                                         << QStringList({"a.com"});
    // A damaged size hides none of the entries that are there.
    QTest::newRow("negative size") << QByteArray("[clips]\nsize=-3\n1\\url=a.com\n") << QStringList({"a.com"});
    QTest::newRow("size beyond int") << QByteArray("[clips]\nsize=1e20\n1\\url=a.com\n2\\url=b.com\n")
                                     << QStringList({"a.com", "b.com"});
    QTest::newRow("size -5") << QByteArray("[clips]\nsize=-5\n1\\url=a.com\n2\\url=b.com\n")
                             << QStringList({"a.com", "b.com"});
    // The entries stand in the file as 2, then 1. They come back by number, not by their place in
    // the file.
    QTest::newRow("size not a number") << QByteArray("[clips]\nsize=two\n2\\url=b.com\n1\\url=a.com\n")
                                       << QStringList({"a.com", "b.com"});
    QTest::newRow("size missing") << QByteArray("[clips]\n1\\url=a.com\n") << QStringList({"a.com"});
    // Entry 2 is missing. Loading goes past the hole and keeps entry 3 instead of ending at the
    // first gap.
    QTest::newRow("gap in entries") << QByteArray("[clips]\nsize=3\n1\\url=a.com\n3\\url=c.com\n")
                                    << QStringList({"a.com", "c.com"});
}

void TestSettings::corruptIniYieldsDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, patterns);
    writeIni(content);

    Settings settings;
    // The switches and counters must be at their defaults in every row; only the expected pattern
    // list differs, since readable entries are kept.
    QCOMPARE(settings.notificationsEnabled(), true);
    QCOMPARE(settings.startOnLoginEnabled(), false);
    QCOMPARE(settings.queriesLeft(), 0u);
    QCOMPARE(settings.leasingStartUtc(), 0u);
    QCOMPARE(settings.patternStrings(), patterns);
}

void TestSettings::windowHeightStoredOrNone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("height");
    // A height of 0 means that none is stored. Text and negative numbers are reported the same
    // way, so a caller has one case to handle.
    QTest::newRow("none") << QByteArray("[General]\nnotifications=true\n") << 0;
    QTest::newRow("stored") << QByteArray("[window]\nheight=640\n") << 640;
    QTest::newRow("not a number") << QByteArray("[window]\nheight=tall\n") << 0;
    QTest::newRow("negative") << QByteArray("[window]\nheight=-5\n") << 0;
}

// The window's height lives under a key of its own; the other keys are left as they were.
void TestSettings::windowHeightStoredOrNone()
{
    QFETCH(QByteArray, content);
    QFETCH(int, height);
    // The row's content ends in a line break, so another group can follow it. The pattern added
    // here shows later that saving the height left the rest of the file alone.
    writeIni(content + "[clips]\n1\\url=example.com\nsize=1\n");
    {
        Settings settings;
        QCOMPARE(settings.windowHeight(), height);
        QSignalSpy changed(&settings, &Settings::changed);
        settings.setWindowHeight(700);
        QCOMPARE(changed.count(), 1);
        // The same height again emits nothing, unlike the switches, which emit on every call.
        settings.setWindowHeight(700);
        QCOMPARE(changed.count(), 1);
    }
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    QVERIFY2(written.contains("[window]\nheight=700\n"), written.constData());
    QVERIFY(written.contains("1\\url=example.com"));
    QCOMPARE(Settings().windowHeight(), 700);
    QCOMPARE(Settings().patternStrings(), QStringList{QStringLiteral("example.com")});
}

void TestSettings::unwritableStoreKeepsValuesForTheRun_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << "read-only file"
                                    << "is not writable (Permission denied)";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "is not writable (Permission denied)";
    // These two stop root as well.
    QTest::newRow("folder is a regular file") << "folder is a file"
                                              << "cannot be created";
    QTest::newRow("file is a folder") << "file is a folder"
                                      << "is a folder";
}

void TestSettings::unwritableStoreKeepsValuesForTheRun()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    const QString folder = QFileInfo(iniPath()).absolutePath();
    const bool byPermission = blocker.startsWith(QLatin1String("read-only"));
    // Root may write regardless of the mode bits, so the two permission rows would not block
    // anything.
    if (byPermission && ::geteuid() == 0) {
        QSKIP("file modes do not stop root");
    }
    // The count of 3 tells the cases apart: a store that can be read but not written gives 3, one
    // that cannot be read gives 0.
    writeIni("[General]\nr2=3\n");
    // Taken before the mode is changed, so that unblock() can put it back.
    QFile::Permissions folderMode = QFileInfo(folder).permissions();
    if (blocker == QLatin1String("read-only file")) {
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner));
    } else if (blocker == QLatin1String("read-only folder")) {
        // The execute bit stays so that the file inside can still be reached and read. Without the
        // write bit no file can be created or renamed in the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (blocker == QLatin1String("folder is a file")) {
        QVERIFY(QDir(folder).removeRecursively());
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QFile::remove(iniPath()));
        QVERIFY(QDir().mkpath(iniPath()));
    }
    const bool readable = byPermission;
    // Runs twice when the test passes: by hand before the final save and again through the guard.
    // The second run must not remove the restored store; QFile::remove() does not delete a folder,
    // and the folder removal does not apply to a regular file.
    auto unblock = [&] {
        if (blocker == QLatin1String("read-only file")) {
            QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
        } else if (blocker == QLatin1String("read-only folder")) {
            QFile::setPermissions(folder, folderMode);
        } else if (blocker == QLatin1String("folder is a file")) {
            QFile::remove(folder);
        } else {
            QDir(iniPath()).removeRecursively();
        }
    };
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard lifts the block
    // even then; otherwise init() could not clear the store for the next test.
    const auto restore = qScopeGuard(unblock);

    LogCapture log;
    Settings settings;
    QCOMPARE(settings.queriesLeft(), readable ? 3u : 0u);
    // Three writes fail after this point, yet the signal is expected once, so a user is not told
    // again for each later change.
    QSignalSpy failures(&settings, &Settings::saveFailed);
    settings.addPattern(QStringLiteral("kept.com"));
    settings.setNotificationsEnabled(false);
    settings.setQueriesLeft(7);

    // Reported once, with the reason; every failed write is logged with the file.
    QCOMPARE(failures.size(), 1);
    const QString reported = failures.at(0).at(0).toString();
    QVERIFY2(reported.contains(reason), qPrintable(reported));
    QVERIFY(LogCapture::contains(
        QStringLiteral("Warning - Settings not saved, kept for this run only: \"%1\"").arg(iniPath())));
    QCOMPARE(settings.patternStrings(), QStringList{QStringLiteral("kept.com")});

    // Every instance of this run reads what was kept, also after a reload of the list.
    Settings other;
    QCOMPARE(other.patternStrings(), QStringList{QStringLiteral("kept.com")});
    QCOMPARE(other.notificationsEnabled(), false);
    QCOMPARE(other.queriesLeft(), 7u);
    // Emitted by hand to set off the reload that a change causes. Reading the list again must not
    // fall back to what is on disk.
    emit other.changed();
    QCOMPARE(other.patternStrings(), QStringList{QStringLiteral("kept.com")});

    // Once the store takes writes again, the next one saves what was kept.
    unblock();
    // Only this switch is set, but the write must carry all the values kept so far: the pattern,
    // the notifications switch and the count. In the row where the folder was a file, unblock()
    // removed it, so the folder has to be created again too.
    settings.setShorteningEnabled(false);
    // The successful save adds no further report; the count is still the one from the first
    // failure.
    QCOMPARE(failures.size(), 1);
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("clips/1/url").toString(), QStringLiteral("kept.com"));
    QCOMPARE(ini.value("notifications").toBool(), false);
    QCOMPARE(ini.value("r2").toUInt(), 7u);
    QCOMPARE(ini.value("link_hammer").toBool(), false);
}

// Provides a main() with a QCoreApplication and no GUI, so no display is needed. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
