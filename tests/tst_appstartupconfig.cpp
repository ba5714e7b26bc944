// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "AppStartupConfig.h"
#include "DesktopEntry.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Updater.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the autostart entry that AppStartupConfig writes, moves and removes, and the update check
// made at start. Each test works in a temporary configuration folder named by XDG_CONFIG_HOME, so
// entries never carry over from one test to the next. Written entries are read back with the
// parsers below, which undo quoting and escaping on their own instead of calling DesktopEntry. The
// program has two roles: with this argument first, main() only turns start on login on and prints
// the state before and after, which one test uses by running a renamed copy of the program.
const char* EnableMode = "--enable-start-on-login";

// Stands in for the real updater and only notes the calls, so a test can compare the whole list:
// {true} means exactly one quiet check, an empty list means none.
class RecordingUpdater : public Updater
{
public:
    using Updater::Updater;
    QList<bool> checks;

protected:
    void doCheckForUpdate(bool quietly) override { checks.append(quietly); }
    void doStartUpdate(Version) override { }
};

// Reads an Exec value back the way a desktop reads it: the string escapes first, then the
// quoting of the command line. Returns the arguments.
QStringList parseExec(const QString& value)
{
    // Quoting is applied before escaping when an entry is written, so it is undone in reverse. The
    // file text \\$x becomes \$x in this pass, and the second pass turns that into $x.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            // A character without a meaning of its own stands for itself, which also turns a
            // doubled backslash into one.
            unescaped += next == QLatin1Char('n') ? QChar('\n')
                : next == QLatin1Char('t')        ? QChar('\t')
                : next == QLatin1Char('r')        ? QChar('\r')
                : next == QLatin1Char('s')        ? QChar(' ')
                                                  : next;
        } else {
            unescaped += value.at(i);
        }
    }
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from no argument at all: a "" b gives three arguments, while
    // extra spaces between words add none.
    bool inArgument = false;
    bool quoted = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
                current += unescaped.at(++i);
            } else if (c == QLatin1Char('"')) {
                // Ends the quoting but not the argument: "a b"c is the single argument a bc.
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else if (c == QLatin1Char(' ')) {
            if (inArgument) {
                arguments.append(current);
            }
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('%') && i + 1 < unescaped.size() && unescaped.at(i + 1) == QLatin1Char('%')) {
            // One percent sign is kept and the second skipped, so /opt/100%%/corvala reads back as
            // /opt/100%/corvala.
            current += c;
            inArgument = true;
            ++i;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no space after it to end it.
    if (inArgument) {
        arguments.append(current);
    }
    return arguments;
}

// Puts all lines into one flat map, without regard to groups: a header such as [Desktop Entry]
// becomes a key with an empty value, and the last of several equal keys wins. Values keep their
// escapes, so Exec still has to go through parseExec(). A file that cannot be opened gives an
// empty map.
QMap<QString, QString> readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QMap<QString, QString> entry;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        // Only the first equals sign separates, so a value may hold more of them.
        entry.insert(equals < 0 ? line : line.left(equals), equals < 0 ? QString() : line.mid(equals + 1));
    }
    return entry;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each row where a
// _data function supplies rows.
class TestAppStartupConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enableWritesEntryAndDisableRemovesIt();
    void defaultFolderIsUnderHome();
    void enableTwiceWritesOnce();
    void foreignFileIsLeftAlone();
    void danglingLinkIsNotFollowed();
    void disableWithoutFileDoesNothing();
    void executableInFolderWithSpaces();
    void desktopSettingsTurnItOff_data();
    void desktopSettingsTurnItOff();
    void earlierEntryIsMoved_data();
    void earlierEntryIsMoved();
    void execQuoting_data();
    void execQuoting();
    void updateCheckAtStart_data();
    void updateCheckAtStart();

private:
    // The paths are built from m_config at each call, so they may be used only between init() and
    // cleanup().
    QString autostartFolder() const { return m_config->filePath(QStringLiteral("autostart")); }
    QString ownShortcut() const { return autostartFolder() + QStringLiteral("/net.corvala.Corvala.desktop"); }
    QString earlierShortcut() const { return autostartFolder() + QStringLiteral("/corvala.desktop"); }

    // Removes the folder from the disk when it is reset.
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestAppStartupConfig::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    // Must be set before a test asks for the entry. Child processes inherit it, so the copy
    // started in executableInFolderWithSpaces() writes into the same folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TestAppStartupConfig::cleanup()
{
    m_config.reset();
}

void TestAppStartupConfig::enableWritesEntryAndDisableRemovesIt()
{
    AppStartupConfig config(nullptr);
    QVERIFY(!config.isStartOnLoginEnabled());
    // Asking for the state must not create the folder.
    QVERIFY(!QFileInfo::exists(autostartFolder()));

    config.setStartOnLoginEnabled(true);
    QVERIFY(config.isStartOnLoginEnabled());
    QFile file(ownShortcut());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString executable = QCoreApplication::applicationFilePath();
    // The whole text is compared, so the order of the keys counts too. Exec is quoted and then
    // escaped because it is a command line; TryExec is a bare path and is only escaped.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("[Desktop Entry]\nType=Application\nName=Corvala\nExec=%1 --autostart\nTryExec=%2\n"
                            "Icon=corvala\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"
                            "X-GNOME-Autostart-Delay=3\nX-KDE-autostart-after=panel\nX-LXQt-Need-Tray=true\n")
                 .arg(DesktopEntry::escapeValue(DesktopEntry::quoteExecArgument(executable)),
                      DesktopEntry::escapeValue(executable)));
    // The comparison above uses the same DesktopEntry helpers for its expected text; this one
    // shows that the value really splits into the program and its argument.
    QCOMPARE(parseExec(readEntry(ownShortcut()).value(QStringLiteral("Exec"))),
             (QStringList{executable, QStringLiteral("--autostart")}));
    // Written whole: nothing but the entry is left in the folder.
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(ownShortcut()).fileName()});

    config.setStartOnLoginEnabled(false);
    QVERIFY(!config.isStartOnLoginEnabled());
    QVERIFY(!QFileInfo::exists(ownShortcut()));
}

void TestAppStartupConfig::defaultFolderIsUnderHome()
{
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_config->path()));
    AppStartupConfig config(nullptr);
    config.setStartOnLoginEnabled(true);
    const bool written = QFileInfo::exists(m_config->filePath(QStringLiteral(".config/autostart/"))
                                           + QFileInfo(ownShortcut()).fileName());
    const bool enabled = config.isStartOnLoginEnabled();
    // HOME is put back before the checks, because a failing QVERIFY returns at once and would
    // leave the changed value to later tests. XDG_CONFIG_HOME needs no such care: init() sets it
    // again.
    qputenv("HOME", home);
    QVERIFY(written);
    QVERIFY(enabled);
}

void TestAppStartupConfig::enableTwiceWritesOnce()
{
    AppStartupConfig config(nullptr);
    config.setStartOnLoginEnabled(true);
    QFile file(ownShortcut());
    // The file has to be open for its time to be set, and this mode does not empty it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
    QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();

    config.setStartOnLoginEnabled(true);
    // A second write would have moved the time to now. Whole seconds are compared, as a file
    // system may store times less finely than QDateTime does.
    QCOMPARE(QFileInfo(ownShortcut()).lastModified().toUTC().toSecsSinceEpoch(), past.toSecsSinceEpoch());
}

void TestAppStartupConfig::foreignFileIsLeftAlone()
{
    QVERIFY(QDir().mkpath(autostartFolder()));
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other-program\n";
    QFile file(ownShortcut());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();

    AppStartupConfig config(nullptr);
    // The file counts as on although it starts another program, and turning the switch on then
    // leaves it alone.
    QVERIFY(config.isStartOnLoginEnabled());
    config.setStartOnLoginEnabled(true);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), foreign);
}

// A link to a file that does not exist reads as "off"; turning it on writes nowhere through it.
void TestAppStartupConfig::danglingLinkIsNotFollowed()
{
    QVERIFY(QDir().mkpath(autostartFolder()));
    const QString target = m_config->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QFile::link(target, ownShortcut()));

    LogCapture log;
    AppStartupConfig config(nullptr);
    QVERIFY(!config.isStartOnLoginEnabled());
    config.setStartOnLoginEnabled(true);
    // exists() follows links, so this looks at the target, while the next check looks at the link
    // itself.
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo(ownShortcut()).isSymLink());
    QVERIFY(log.contains(QStringLiteral("symbolic link, not followed")));
}

void TestAppStartupConfig::disableWithoutFileDoesNothing()
{
    LogCapture log;
    AppStartupConfig config(nullptr);
    config.setStartOnLoginEnabled(false);
    QVERIFY(!config.isStartOnLoginEnabled());
    QVERIFY(!QFileInfo::exists(autostartFolder()));
    QVERIFY(LogCapture::lines().isEmpty());
}

// A program in a folder whose name needs quoting, and not named corvala: the entry bears the
// application's id and starts that program.
void TestAppStartupConfig::executableInFolderWithSpaces()
{
    QTemporaryDir programs;
    // The space calls for quotes, and the dollar sign and double quotes need a backslash inside
    // them as well.
    const QString folder = programs.filePath(QStringLiteral("Corvala $HOME \"apps\""));
    QVERIFY(QDir().mkpath(folder));
    const QString renamed = folder + QStringLiteral("/corvala renamed.bin");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), renamed));

    // A process of its own is needed because applicationFilePath() names the running program, here
    // the renamed copy.
    QProcess process;
    process.start(renamed, {QString::fromLatin1(EnableMode)});
    // Also false if the copy could not be started at all.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("before=false after=true"));

    const QMap<QString, QString> entry = readEntry(ownShortcut());
    QCOMPARE(parseExec(entry.value(QStringLiteral("Exec"))), (QStringList{renamed, QStringLiteral("--autostart")}));
    QVERIFY(QFileInfo(parseExec(entry.value(QStringLiteral("Exec"))).value(0)).isExecutable());
    // Compared without unescaping: nothing in this folder or file name is changed by
    // escapeValue().
    QCOMPARE(entry.value(QStringLiteral("TryExec")), renamed);
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files), QStringList{QFileInfo(ownShortcut()).fileName()});
    AppStartupConfig config(nullptr);
    QVERIFY(config.isStartOnLoginEnabled());
}

// GNOME's and other desktops' start-up settings turn an entry off by a key, not by removing it.
void TestAppStartupConfig::desktopSettingsTurnItOff_data()
{
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Hidden=true") << QByteArray("Hidden=true\n") << false;
    // The written entry already has this key set to true, so the row also expects the later of the
    // two to count.
    QTest::newRow("GNOME's switch off") << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
    QTest::newRow("Hidden=false") << QByteArray("Hidden=false\n") << true;
    // Keys after a group header belong to that group, so this Hidden says nothing about the entry
    // itself.
    QTest::newRow("in another group") << QByteArray("[Desktop Action x]\nHidden=true\n") << true;
}

void TestAppStartupConfig::desktopSettingsTurnItOff()
{
    QFETCH(QByteArray, added);
    QFETCH(bool, enabled);
    AppStartupConfig config(nullptr);
    config.setStartOnLoginEnabled(true);
    QFile file(ownShortcut());
    QVERIFY(file.open(QIODevice::Append));
    file.write(added);
    file.close();
    QCOMPARE(config.isStartOnLoginEnabled(), enabled);

    // The switch turned on writes an entry that is off afresh, and leaves one that is on alone.
    config.setStartOnLoginEnabled(true);
    QVERIFY(config.isStartOnLoginEnabled());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The added lines show whether the file was rewritten: an entry that was off has lost them,
    // one that was on still ends with them.
    QCOMPARE(file.readAll().endsWith(added), enabled);
}

// An entry written by an earlier version under the executable's name goes under the
// application's id, with the current keys, once: never two entries.
void TestAppStartupConfig::earlierEntryIsMoved_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<bool>("enabled");
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Corvala\nExec=/usr/bin/corvala\n"
                             "Icon=corvala\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    QTest::newRow("on") << entry << QByteArray() << true;
    // The choice made in the desktop's settings has to survive the move.
    QTest::newRow("turned off by the desktop") << entry + "Hidden=true\n" << QByteArray() << false;
    // An entry already under the application's id wins: it stays as it is, and the earlier one is
    // removed.
    QTest::newRow("both present") << entry << QByteArray("[Desktop Entry]\nExec=kept\n") << true;
}

void TestAppStartupConfig::earlierEntryIsMoved()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, current);
    QFETCH(bool, enabled);
    QVERIFY(QDir().mkpath(autostartFolder()));
    QFile old(earlierShortcut());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(earlier);
    old.close();
    if (!current.isEmpty()) {
        // Closed at the end of this block, so the text is on the disk before the move reads it.
        QFile file(ownShortcut());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(current);
    }

    AppStartupConfig config(nullptr);
    config.moveEarlierShortcut();
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files), QStringList{QFileInfo(ownShortcut()).fileName()});
    QCOMPARE(config.isStartOnLoginEnabled(), enabled);
    const QMap<QString, QString> entry = readEntry(ownShortcut());
    if (current.isEmpty()) {
        // The earlier entry had none of these four keys, so finding them shows that it was written
        // anew and not just renamed.
        QCOMPARE(entry.value(QStringLiteral("TryExec")), QCoreApplication::applicationFilePath());
        QCOMPARE(entry.value(QStringLiteral("X-KDE-autostart-after")), QStringLiteral("panel"));
        QCOMPARE(entry.value(QStringLiteral("X-LXQt-Need-Tray")), QStringLiteral("true"));
        QCOMPARE(entry.value(QStringLiteral("X-GNOME-Autostart-Delay")), QStringLiteral("3"));
    } else {
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("kept"));
    }

    // A second start finds nothing to move.
    config.moveEarlierShortcut();
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::Files), QStringList{QFileInfo(ownShortcut()).fileName()});
}

void TestAppStartupConfig::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    // The text as it stands in the file, after both quoting and escaping.
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/usr/bin/corvala"
                           << "/usr/bin/corvala";
    QTest::newRow("spaces") << "/opt/My Apps/corvala"
                            << "\"/opt/My Apps/corvala\"";
    QTest::newRow("dollar and backtick") << "/opt/$x/`y`/corvala"
                                         << "\"/opt/\\\\$x/\\\\`y\\\\`/corvala\"";
    QTest::newRow("double quote") << "/opt/a\"b/corvala"
                                  << "\"/opt/a\\\\\"b/corvala\"";
    // One backslash becomes two by quoting, and each of those two by escaping, which makes four in
    // the file.
    QTest::newRow("backslash") << "/opt/a\\b/corvala"
                               << "\"/opt/a\\\\\\\\b/corvala\"";
    QTest::newRow("single quote") << "/opt/it's/corvala"
                                  << "\"/opt/it's/corvala\"";
    // Doubled but not quoted: a percent sign alone does not call for quotes.
    QTest::newRow("percent sign") << "/opt/100%/corvala"
                                  << "/opt/100%%/corvala";
    // The tab calls for quotes, and escaping then writes it as a backslash and a t.
    QTest::newRow("tab") << "/opt/a\tb/corvala"
                         << "\"/opt/a\\tb/corvala\"";
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/Programme/Körvala") << QStringLiteral("/opt/Programme/Körvala");
}

void TestAppStartupConfig::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    const QString value = DesktopEntry::escapeValue(DesktopEntry::quoteExecArgument(path));
    QCOMPARE(value, exec);
    // The way back must give the path as one argument, whatever spaces or quotes it holds.
    QCOMPARE(parseExec(value), QStringList{path});
}

void TestAppStartupConfig::updateCheckAtStart_data()
{
    QTest::addColumn<bool>("checkUpdateOnStartup");
    QTest::addColumn<QList<bool>>("checks");
    QTest::newRow("on") << true << QList<bool>{true};
    QTest::newRow("off") << false << QList<bool>{};
}

void TestAppStartupConfig::updateCheckAtStart()
{
    QFETCH(bool, checkUpdateOnStartup);
    QFETCH(QList<bool>, checks);
    // Stored through a temporary object first, so that the settings created for the context below
    // find the value.
    Settings().setCheckUpdateOnStartup(checkUpdateOnStartup);
    RecordingUpdater updater(nullptr);
    AppContext context(nullptr);
    AppContextAccess::setSettings(&context, AppContextAccess::createSettingsFactory(&context)->create(&context));
    AppContextAccess::setUpdater(&context, &updater);
    AppContextAccess::checkForUpdateAtStart(&context);
    // The updater belongs to this test, so the context lets go of it before either is destroyed.
    AppContextAccess::setUpdater(&context, nullptr);
    QCOMPARE(updater.checks, checks);
    QVERIFY(!QFileInfo::exists(autostartFolder()));
}

int main(int argc, char** argv)
{
    setApplicationIdentity();
    QApplication app(argc, argv);
    // Decided before Qt Test sees the arguments, as this one is not meant for it.
    if (argc > 1 && qstrcmp(argv[1], EnableMode) == 0) {
        AppStartupConfig config(nullptr);
        const bool before = config.isStartOnLoginEnabled();
        config.setStartOnLoginEnabled(true);
        const bool after = config.isStartOnLoginEnabled();
        // executableInFolderWithSpaces() compares this line word for word.
        printf("before=%s after=%s\n", before ? "true" : "false", after ? "true" : "false");
        return 0;
    }
    TestAppStartupConfig test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appstartupconfig.moc"
