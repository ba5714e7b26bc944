// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileActions.h"
#include "HistoryEntry.h"
#include "HistoryStore.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Checks what FileActions writes and reads: CSV fields and a whole history, website patterns as
// text, and QR codes as images. No dialog opens, because chooser() answers in its place with
// m_answer and counts the questions in m_asked. A test therefore sets m_answer to a path, or
// clears it to cancel, before it calls an action. The action returns a map with its outcome, which
// is compared along with the file itself. init() empties the stored patterns before each test
// function, while the files in m_dir stay until the end of the run.
class TestFileActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void csvField_data();
    void csvField();
    void historyCsv();
    void patternsOf();
    void patternsRoundTrip();
    void cancelledAndFailed();
    void qrCode();

private:
    // Answers every dialog with `m_answer`, and counts them.
    FileActions::Chooser chooser()
    {
        // Reads m_answer when the dialog would open, so one FileActions object can get a different
        // answer for each action.
        return [this](FileActions::Dialog, const QString&, const QString&, const QString&) {
            ++m_asked;
            return m_answer;
        };
    }

    // One folder for the whole run, deleted with the test object; the tests share it and keep
    // apart by file names.
    QTemporaryDir m_dir;
    QString m_answer;
    int m_asked = 0;
};

void TestFileActions::initTestCase()
{
    setApplicationIdentity();
}

void TestFileActions::init()
{
    Settings settings;
    // Patterns outlast the Settings object that added them, so those of an earlier test would
    // still be here. The list gets shorter with each pass, so the first entry is taken until none
    // is left.
    while (!settings.patternStrings().isEmpty()) {
        settings.removePattern(settings.patternStrings().constFirst());
    }
    m_asked = 0;
}

// Every field quoted; what a spreadsheet would run as a formula is made plain text.
void TestFileActions::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("link") << "https://example.com/a?b=1,2"
                          << "\"https://example.com/a?b=1,2\"";
    // A quotation mark inside a field is doubled.
    QTest::newRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    // The apostrophe goes in front of the text, inside the outer quotes; the inner quotes are
    // doubled as usual.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                             << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+1"
                          << "\"'+1\"";
    // A plain negative number gets the apostrophe too, as only the first character is looked at.
    QTest::newRow("minus") << "-1"
                           << "\"'-1\"";
    QTest::newRow("at") << "@SUM(A1)"
                        << "\"'@SUM(A1)\"";
    // A tab in front must not hide the formula behind it.
    QTest::newRow("tab") << "\t=1"
                         << "\"'\t=1\"";
    // The sign is harmless further in, so the text stays as it is.
    QTest::newRow("formula sign inside") << "a=b"
                                         << "\"a=b\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
}

void TestFileActions::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(FileActions::csvField(text), field);
}

void TestFileActions::historyCsv()
{
    // A fixed time in UTC makes the expected text the same in every time zone, with a Z at its
    // end.
    const QDateTime time(QDate(2026, 12, 18), QTime(9, 30, 5), Qt::UTC);
    const QByteArray csv = FileActions::historyCsv({{1,
                                                     time,
                                                     QStringLiteral("https://example.com/long"),
                                                     QStringLiteral("https://bit.ly/a"),
                                                     "bitly",
                                                     "bit.ly",
                                                     QString()},
                                                    {2,
                                                     time,
                                                     QStringLiteral("=cmd|' /C calc'!A0"),
                                                     QStringLiteral("https://bit.ly/b"),
                                                     "bitly",
                                                     "bit.ly",
                                                     QString()}});
    // Lines end in a carriage return and a line feed, the last one too. Five of an entry's seven
    // fields appear: the number in front and the empty text at the end are left out. The formula
    // in the second long link gets its apostrophe here as well.
    QCOMPARE(
        csv,
        QByteArray("\"time\",\"long link\",\"short link\",\"service\",\"server\"\r\n"
                   "\"2026-12-18T09:30:05Z\",\"https://example.com/long\",\"https://bit.ly/a\",\"bitly\",\"bit.ly\"\r\n"
                   "\"2026-12-18T09:30:05Z\",\"'=cmd|' /C calc'!A0\",\"https://bit.ly/b\",\"bitly\",\"bit.ly\"\r\n"));
}

void TestFileActions::patternsOf()
{
    // One input for several rules: both kinds of line end, an empty line, an indented comment,
    // blanks around a pattern, and a repeated pattern, which keeps its first place.
    QCOMPARE(
        FileActions::patternsOf("example.com\r\n\n  # a comment\n*.example.org  \nexample.com\nexample.net/blog/*"),
        QStringList({"example.com", "*.example.org", "example.net/blog/*"}));
}

// Exported and imported again: the same list; what is there already is not added twice.
void TestFileActions::patternsRoundTrip()
{
    Settings settings;
    settings.addPattern(QStringLiteral("example.com"));
    settings.addPattern(QStringLiteral("*.example.org"));
    FileActions actions(&settings, nullptr, chooser(), nullptr);
    m_answer = m_dir.filePath(QStringLiteral("websites.txt"));
    QVariantMap result = actions.exportPatterns();
    QCOMPARE(result.value("outcome").toString(), QStringLiteral("done"));
    QCOMPARE(result.value("count").toInt(), 2);
    QFile file(m_answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("example.com\n*.example.org\n"));
    file.close();

    QVERIFY(file.open(QIODevice::Append));
    // Adds one new pattern and one that is a single character too long, which the import must
    // leave out.
    file.write("example.net\n" + QByteArray(Pattern::MaxLength + 1, 'x') + "\n");
    file.close();
    // Now the file holds one pattern the settings have, two they lack and one that is not allowed.
    settings.removePattern(QStringLiteral("example.com"));
    result = actions.importPatterns();
    QCOMPARE(result.value("outcome").toString(), QStringLiteral("done"));
    // Counts what was added, not what was read: example.com and example.net.
    QCOMPARE(result.value("count").toInt(), 2);
    // The pattern that stayed keeps its place, and the imported ones follow in the order of the
    // file.
    QCOMPARE(settings.patternStrings(), QStringList({"*.example.org", "example.com", "example.net"}));
    QCOMPARE(m_asked, 2);
}

void TestFileActions::cancelledAndFailed()
{
    Settings settings;
    FileActions actions(&settings, nullptr, chooser(), nullptr);
    QSignalSpy dialog(&actions, &FileActions::dialogOpenChanged);
    // An empty path is how the chooser says that the dialog was cancelled.
    m_answer.clear();
    QCOMPARE(actions.exportPatterns().value("outcome").toString(), QStringLiteral("cancelled"));
    // One change when the dialog opens and one when it closes; cancelling must not leave it marked
    // as open.
    QCOMPARE(dialog.size(), 2);
    QVERIFY(!actions.dialogOpen());

    // The folder does not exist and is not made, so the export cannot write and the import below
    // finds nothing to read.
    m_answer = m_dir.filePath(QStringLiteral("no/such/folder/websites.txt"));
    const QVariantMap failed = actions.exportPatterns();
    QCOMPARE(failed.value("outcome").toString(), QStringLiteral("failed"));
    QVERIFY(!failed.value("reason").toString().isEmpty());
    QCOMPARE(actions.importPatterns().value("outcome").toString(), QStringLiteral("failed"));
    // No history: nothing to ask for.
    m_asked = 0;
    // This object was made without a history store, so the export must fail before it opens a
    // dialog.
    QCOMPARE(actions.exportHistory().value("outcome").toString(), QStringLiteral("failed"));
    QCOMPARE(m_asked, 0);
}

void TestFileActions::qrCode()
{
    Settings settings;
    HistoryStore history(m_dir.filePath(QStringLiteral("history.sqlite")));
    QVERIFY(history.add({0,
                         QDateTime::currentDateTimeUtc(),
                         QStringLiteral("https://example.com/q"),
                         QStringLiteral("https://bit.ly/q"),
                         "bitly",
                         "bit.ly",
                         QString()}));
    FileActions actions(&settings, &history, chooser(), nullptr);
    QVERIFY(actions.copyQrCode(QStringLiteral("https://bit.ly/q")));
    const QImage copied = QGuiApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // The side may fall short of QrSide, but by less than a quarter, and must not exceed it.
    QVERIFY(copied.width() <= FileActions::QrSide && copied.width() > FileActions::QrSide * 3 / 4);

    m_answer = m_dir.filePath(QStringLiteral("code.png"));
    QCOMPARE(actions.saveQrCode(QStringLiteral("https://bit.ly/q")).value("outcome").toString(),
             QStringLiteral("done"));
    QImage saved;
    QVERIFY(saved.load(m_answer, "PNG"));
    QCOMPARE(saved.size(), copied.size());

    m_answer = m_dir.filePath(QStringLiteral("history.csv"));
    const QVariantMap exported = actions.exportHistory();
    QCOMPARE(exported.value("count").toInt(), 1);
    QFile csv(m_answer);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().contains("\"https://example.com/q\",\"https://bit.ly/q\""));
}

// The clipboard needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestFileActions)
#include "tst_fileactions.moc"
