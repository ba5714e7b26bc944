// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QtTest>

#include <vector>

// Checks how CommandLine::parse() turns the arguments of a start into one action, plus the
// offending argument when it refuses them. Each row of parse_data() holds the arguments without
// the program name; parse() builds a C-style argument vector from them and compares both results.
// The rows fix the precedence: an unknown option beats help, and help or the version beats another
// action. The enum has to be declared as a metatype before it can be the type of a data column.
Q_DECLARE_METATYPE(CommandLine::Action)

// The options of a start, read before any application object exists, beside Qt's own.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestCommandLine::parse_data()
{
    using Action = CommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    // The column type must be the same type that parse() fetches; the local alias and
    // CommandLine::Action are one type.
    QTest::addColumn<Action>("action");
    // Empty in each accepted row; otherwise it holds the whole argument that led to the refusal.
    QTest::addColumn<QByteArray>("argument");

    QTest::newRow("none") << QStringList() << Action::Start << QByteArray();
    QTest::newRow("shorten") << QStringList{"--shorten"} << Action::Shorten << QByteArray();
    QTest::newRow("restore") << QStringList{"--restore"} << Action::Restore << QByteArray();
    QTest::newRow("open") << QStringList{"--open"} << Action::Open << QByteArray();
    QTest::newRow("history") << QStringList{"--history"} << Action::History << QByteArray();
    QTest::newRow("settings") << QStringList{"--settings"} << Action::Settings << QByteArray();
    QTest::newRow("start at log-in") << QStringList{"--autostart"} << Action::Autostart << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << QByteArray();
    QTest::newRow("short help") << QStringList{"-h"} << Action::Help << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << QByteArray();
    QTest::newRow("short version") << QStringList{"-v"} << Action::Version << QByteArray();
    // Repeating an action is no conflict; only two different ones are, as in the last row.
    QTest::newRow("the same action twice") << QStringList{"--shorten", "--shorten"} << Action::Shorten << QByteArray();
    // Help and the version never act on the running instance.
    QTest::newRow("help with an action") << QStringList{"--shorten", "--help"} << Action::Help << QByteArray();
    // The version comes first here and help came last above, so the position does not matter.
    QTest::newRow("version with an action") << QStringList{"--version", "--open"} << Action::Version << QByteArray();

    // Qt's own options stay Qt's, with their values, in each of the forms Qt reads.
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"} << Action::Start << QByteArray();
    // "xcb" is consumed as the value of -platform, and reading goes on after it, so --restore
    // still counts.
    QTest::newRow("platform with an action")
        << QStringList{"-platform", "xcb", "--restore"} << Action::Restore << QByteArray();
    QTest::newRow("platform with two dashes")
        << QStringList{"--platform", "xcb", "--open"} << Action::Open << QByteArray();
    // The argument after -platform is its value whatever it looks like. Read as an option,
    // "--bogus" would make this row an UnknownOption.
    QTest::newRow("value that looks like an option")
        << QStringList{"-platform", "--bogus", "--history"} << Action::History << QByteArray();
    // The style is accepted joined by "=" as well as apart, unlike the platform further down.
    QTest::newRow("style joined") << QStringList{"-style=fusion", "--shorten"} << Action::Shorten << QByteArray();
    QTest::newRow("style apart") << QStringList{"-style", "fusion"} << Action::Start << QByteArray();
    QTest::newRow("display and geometry")
        << QStringList{"-display", ":1", "-geometry", "10x10+0+0", "-reverse"} << Action::Start << QByteArray();
    QTest::newRow("debugger") << QStringList{"-qmljsdebugger=port:1234,block"} << Action::Start << QByteArray();
    // Plain words were always ignored; a restart passes them again.
    QTest::newRow("plain word") << QStringList{"https://example.com/"} << Action::Start << QByteArray();
    // After "--" nothing is read as an option, so the same "--bogus" that is refused below passes
    // here.
    QTest::newRow("after the end of options") << QStringList{"--", "--bogus"} << Action::Start << QByteArray();

    QTest::newRow("unknown") << QStringList{"--bogus"} << Action::UnknownOption << QByteArray("--bogus");
    QTest::newRow("unknown single dash") << QStringList{"-x"} << Action::UnknownOption << QByteArray("-x");
    // Actions take no value. The argument is reported whole, not cut at the "=".
    QTest::newRow("action with a value") << QStringList{"--shorten=now"} << Action::UnknownOption
                                         << QByteArray("--shorten=now");
    // Qt reads the platform only as a separate value; it would ignore this one silently.
    QTest::newRow("platform joined") << QStringList{"-platform=xcb"} << Action::UnknownOption
                                     << QByteArray("-platform=xcb");
    // The joined form needs something after the "="; compare "-style=fusion" above, which is
    // accepted.
    QTest::newRow("style without a value") << QStringList{"-style="} << Action::UnknownOption << QByteArray("-style=");
    // The unknown option wins although help stands before it, so parsing cannot stop at the first
    // --help.
    QTest::newRow("unknown beside help") << QStringList{"--help", "--bogus"} << Action::UnknownOption
                                         << QByteArray("--bogus");
    // The second action is the one reported: --shorten was accepted first, and --restore conflicts
    // with it.
    QTest::newRow("two actions") << QStringList{"--shorten", "--restore"} << Action::TwoActions
                                 << QByteArray("--restore");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QByteArray, argument);

    // Owns the bytes that argv points into, so it has to outlive the call to parse(). The first
    // entry stands for the program name, which is not an option.
    std::vector<QByteArray> storage{QByteArrayLiteral("corvala")};
    for (const QString& text : arguments) {
        storage.push_back(text.toUtf8());
    }
    // Filled in a second pass, when storage has its final size and is no longer changed.
    std::vector<const char*> argv;
    for (const QByteArray& text : storage) {
        argv.push_back(text.constData());
    }
    // Ends the vector as main() receives it: for one option the count passed is 2, while argv
    // holds three entries, the last one null.
    argv.push_back(nullptr);

    const CommandLine result = CommandLine::parse(int(storage.size()), argv.data());
    QCOMPARE(result.action, action);
    QCOMPARE(result.argument, argument);
}

// Creates no application object, so parse() is tested in the state in which it is meant to work.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
