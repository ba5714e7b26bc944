// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryModel.h"
#include "HistoryStore.h"
#include "HistoryWriter.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

HistoryEntry entry(const QString& longUrl,
                   const QString& shortUrl,
                   const QString& service = QStringLiteral("bitly"),
                   const QString& origin = QStringLiteral("bit.ly"))
{
    // The values are positional and follow the member order of HistoryEntry. Id 0 stands for a row
    // not stored yet; a stored row has an id above 0.
    return {0, QDateTime::currentDateTimeUtc(), longUrl, shortUrl, service, origin, QString()};
}

// Reads a value from the file through a connection of the test's own.
QVariant pragma(const QString& path, const QString& name)
{
    // Stays invalid if the file does not open or the statement yields no row; toInt() then gives 0
    // and toString() an empty string.
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA ") + name) && query.next()) {
                value = query.value(0);
            }
        }
    }
    // The block above has ended, so no QSqlDatabase or QSqlQuery refers to the connection any
    // more. Removing it while one still did would make Qt warn that it is in use.
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

// Another program's connection holding the file's write lock, as `BEGIN EXCLUSIVE` in sqlite3 does.
class LockHolder
{
public:
    explicit LockHolder(const QString& path)
        : m_name(QStringLiteral("holder"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // False if the file does not open or someone else is writing, so a test checks isLocked()
        // before relying on the lock. In WAL mode an exclusive transaction keeps other writers out
        // but lets readers in, so the store can still answer from the file meanwhile.
        m_locked = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~LockHolder()
    {
        // The transaction ends first, then the connection closes, and only then is its name
        // removed. The handle from database() is a temporary that is gone by the end of its
        // statement, so removeDatabase() finds no user left.
        release();
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isLocked() const { return m_locked; }
    // What the file holds, seen by the holder itself.
    QStringList shortLinks() const
    {
        // Ordering by id gives the order in which the rows were written. A failed query leaves the
        // list empty, which no caller expects.
        QStringList links;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.exec(QStringLiteral("SELECT short_url FROM links ORDER BY id"));
        while (query.next()) {
            links << query.value(0).toString();
        }
        return links;
    }
    void release()
    {
        // The flag makes a second call do nothing, so a test may release the lock early and leave
        // the rest to the destructor.
        if (m_locked) {
            QSqlQuery(QSqlDatabase::database(m_name, false)).exec(QStringLiteral("COMMIT"));
            m_locked = false;
        }
    }

private:
    // The name is the same for every instance, and addDatabase() replaces a connection of the same
    // name, so only one LockHolder may live at a time.
    const QString m_name;
    bool m_locked = false;
};

} // namespace

// Qt Test calls the private slots in the order declared here, with init() before each test and
// before each row of a _data function. The helpers outside the class use no state of it; the tests
// share just the path and the directory below.
class TestHistoryStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void newFileGetsSchemaAndKeepsRows();
    void otherReaderKeepsRowsOfHolder();
    void earlierFileKeepsRowsAndGainsCopiedText();
    void linkIsNotFollowed();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void keepsNewestRowsOnly();
    void reuseLookup_data();
    void reuseLookup();
    void pagesAndFilter();
    void searchFindsEveryMatchingRow_data();
    void searchFindsEveryMatchingRow();
    void modelReachesOldestMatch();
    void addLaterWritesAfterReturning();
    void lockedFileMakesRowsWaitNotTheCaller();
    void quitWritesWaitingRows();
    void quitUnderLockGivesUpInTime();
    void modelPutsNewRowsOnTop();
    void modelReadsAtLoad();

private:
    // Path of the history file inside m_dir. init() sets it but creates nothing there, so a test
    // may first plant a file or a link of its own.
    QString m_path;
    // Owns the directory; replacing or destroying it deletes the directory with the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryStore::init()
{
    // Assigning a new directory removes the one of the test before. The stores are locals of the
    // tests, so none is open on the old path by now.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("history.sqlite"));
}

void TestHistoryStore::newFileGetsSchemaAndKeepsRows()
{
    // An empty file, as a crash right after creating it leaves, counts as schema version 0.
    QFile empty(m_path);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    {
        // The block closes the store before the file is looked at from outside and opened again,
        // so the row must come from disk.
        HistoryStore store(m_path);
        QVERIFY(store.isOpen());
        QVERIFY(store.add(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a"))));
    }
    QCOMPARE(pragma(m_path, QStringLiteral("user_version")).toInt(), HistoryStore::SchemaVersion);
    // WAL is the one journal mode recorded in the file itself, so a connection that never set it
    // still reports it.
    QCOMPARE(pragma(m_path, QStringLiteral("journal_mode")).toString(), QStringLiteral("wal"));
    // Masked to the read bits of group and others: an empty result means neither may read the
    // file. The other bits are not compared.
    QCOMPARE(QFile::permissions(m_path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());

    HistoryStore again(m_path);
    QCOMPARE(again.count(), 1);
    const HistoryEntry row = again.latest();
    QCOMPARE(row.longUrl, QStringLiteral("https://example.com/a"));
    QCOMPARE(row.shortUrl, QStringLiteral("https://bit.ly/a"));
    QCOMPARE(row.service, QStringLiteral("bitly"));
    QCOMPARE(row.origin, QStringLiteral("bit.ly"));
    QCOMPARE(row.timeUtc.timeSpec(), Qt::UTC);
    // A minute either way leaves room for a slow run while still catching a time stored in the
    // wrong unit or zone.
    QVERIFY(qAbs(row.timeUtc.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    // An empty file must be taken for a new one, not moved aside as a damaged one.
    QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
}

void TestHistoryStore::earlierFileKeepsRowsAndGainsCopiedText()
{
    // A file as the first version of the history wrote it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The table has no column for the copied text, and user_version 1 is what tells the store
        // to upgrade it. Each statement doubles as the failure message.
        for (const char* sql :
             {"CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, created_utc INTEGER NOT NULL, long_url TEXT "
              "NOT NULL, short_url TEXT NOT NULL, service TEXT NOT NULL, origin TEXT NOT NULL)",
              "CREATE INDEX links_long ON links (long_url, service, origin)",
              "CREATE INDEX links_short ON links (short_url)",
              "INSERT INTO links (created_utc, long_url, short_url, service, origin) VALUES (1700000000, "
              "'https://example.com/old', 'https://bit.ly/old', 'bitly', 'bit.ly')",
              "PRAGMA user_version = 1"}) {
            QVERIFY2(query.exec(QLatin1String(sql)), sql);
        }
        db.close();
    }
    // Done outside the block, once db and query are destroyed, so that the store below is the
    // first to open the file again.
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

    HistoryStore store(m_path);
    QVERIFY(store.isOpen());
    QCOMPARE(pragma(m_path, QStringLiteral("user_version")).toInt(), HistoryStore::SchemaVersion);
    // A row written before the upgrade must still be offered for reuse.
    QCOMPARE(store.findShortLink(
                 QStringLiteral("https://example.com/old"), QStringLiteral("bitly"), QStringLiteral("bit.ly")),
             QStringLiteral("https://bit.ly/old"));
    // The old row has no copied text to carry over, so the field reads as empty.
    QCOMPARE(store.latest().copiedText, QString());
    HistoryEntry cleaned = entry(QStringLiteral("https://example.com/new"), QStringLiteral("https://bit.ly/new"));
    cleaned.copiedText = QStringLiteral("https://example.com/new?utm_source=x");
    QVERIFY(store.add(cleaned));
    // Newest first: index 0 is the row just added, index 1 the one from the earlier file.
    const QVector<HistoryEntry> rows = store.page(0, 10);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).copiedText, cleaned.copiedText);
    QCOMPARE(rows.at(0).longUrl, cleaned.longUrl);
    QCOMPARE(rows.at(1).longUrl, QStringLiteral("https://example.com/old"));
    QCOMPARE(rows.at(1).copiedText, QString());
    QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
}

// The first row is plain text, 43 bytes repeated to 4300. The second is exactly the 100 bytes of
// an SQLite header: the 16-byte magic, whose length is given so that its closing NUL is kept, and
// 84 filler bytes.
void TestHistoryStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("not a database") << QByteArray("these are not the rows you are looking for\n").repeated(100);
    // A header that promises pages the file does not have.
    QTest::newRow("cut after the header") << QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01');
}

void TestHistoryStore::damagedFileIsMovedAside()
{
    QFETCH(QByteArray, contents);
    QFile damaged(m_path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(contents);
    damaged.close();

    // Capture starts before the store is made, because the message is logged while the store opens
    // the file.
    LogCapture log;
    HistoryStore store(m_path);
    QVERIFY(store.isOpen());
    QVERIFY(log.contains(QStringLiteral("History file unusable, moved aside and started anew:")));
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("history.sqlite.damaged-*")});
    // Exactly one file is set aside, and below it must equal the damaged one byte for byte:
    // nothing of the user's is lost.
    QCOMPARE(aside.size(), 1);
    QFile kept(m_dir->filePath(aside.constFirst()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), contents);

    // The file started anew takes rows at once, without the store being opened again.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a"))));
    QCOMPARE(store.count(), 1);
}

void TestHistoryStore::keepsNewestRowsOnly()
{
    HistoryStore store(m_path);
    // With 3 rows too many, links 0, 1 and 2 are dropped. Link 2 (extra - 1) is therefore the
    // newest one gone, link 3 the oldest one kept, and MaxRows + 2 the latest.
    const int extra = 3;
    for (int i = 0; i < HistoryStore::MaxRows + extra; ++i) {
        QVERIFY(store.add(
            entry(QStringLiteral("https://example.com/%1").arg(i), QStringLiteral("https://bit.ly/%1").arg(i))));
    }
    QCOMPARE(store.count(), HistoryStore::MaxRows);
    QVERIFY(!store.isShortLink(QStringLiteral("https://bit.ly/%1").arg(extra - 1)));
    QVERIFY(store.isShortLink(QStringLiteral("https://bit.ly/%1").arg(extra)));
    QCOMPARE(store.latest().shortUrl, QStringLiteral("https://bit.ly/%1").arg(HistoryStore::MaxRows + extra - 1));
}

// A short link is reused only if long link, service and origin all match a stored row; an empty
// expected value means no reuse. The rows searched are added in reuseLookup().
void TestHistoryStore::reuseLookup_data()
{
    QTest::addColumn<QString>("longUrl");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("expected");

    // Two stored rows match here, old and new; the newer one wins.
    QTest::newRow("same service and domain") << "https://example.com/a"
                                             << "bitly"
                                             << "bit.ly"
                                             << "https://bit.ly/new";
    QTest::newRow("other custom domain") << "https://example.com/a"
                                         << "bitly"
                                         << "go.example.org"
                                         << "";
    QTest::newRow("other service") << "https://example.com/a"
                                   << "shlink"
                                   << "bit.ly"
                                   << "";
    QTest::newRow("other server of the service") << "https://example.com/a"
                                                 << "shlink"
                                                 << "s2.example.org"
                                                 << "";
    QTest::newRow("self-hosted server") << "https://example.com/a"
                                        << "shlink"
                                        << "s.example.org"
                                        << "https://s.example.org/x";
    // Paths may differ by case alone, so unlike the search filter this lookup compares exactly.
    QTest::newRow("link differs in case") << "https://example.com/A"
                                          << "bitly"
                                          << "bit.ly"
                                          << "";
    // The quote and the comment dashes would end the string in SQL put together as text; as a
    // value they find their row.
    QTest::newRow("quote in link") << "https://example.com/a'--"
                                   << "bitly"
                                   << "bit.ly"
                                   << "https://bit.ly/q";
}

void TestHistoryStore::reuseLookup()
{
    QFETCH(QString, longUrl);
    QFETCH(QString, service);
    QFETCH(QString, origin);
    QFETCH(QString, expected);

    HistoryStore store(m_path);
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/old"))));
    // Same long link, service and origin as the row before, so only the order of adding tells the
    // two apart.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/new"))));
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/a"),
                            QStringLiteral("https://s.example.org/x"),
                            QStringLiteral("shlink"),
                            QStringLiteral("s.example.org"))));
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/a'--"), QStringLiteral("https://bit.ly/q"))));
    QCOMPARE(store.findShortLink(longUrl, service, origin), expected);
}

void TestHistoryStore::pagesAndFilter()
{
    HistoryStore store(m_path);
    // Every fifth row, 0, 5, 10, 15 and 20, gets the Docs host in mixed case: 5 of the 25.
    for (int i = 0; i < 25; ++i) {
        const QString host = i % 5 == 0 ? QStringLiteral("Docs.Example.com") : QStringLiteral("other.org");
        QVERIFY(store.add(
            entry(QStringLiteral("https://%1/%2").arg(host).arg(i), QStringLiteral("https://bit.ly/c%1").arg(i))));
    }
    // Passing 0 starts at the newest row. Otherwise the id is that of the last row already read,
    // and the page starts just below it: c24 to c15, then c14 to c5, then the 5 rows c4 to c0.
    const QVector<HistoryEntry> first = store.page(0, 10);
    QCOMPARE(first.size(), 10);
    QCOMPARE(first.constFirst().shortUrl, QStringLiteral("https://bit.ly/c24"));
    const QVector<HistoryEntry> second = store.page(first.constLast().id, 10);
    QCOMPARE(second.constFirst().shortUrl, QStringLiteral("https://bit.ly/c14"));
    QCOMPARE(store.page(second.constLast().id, 10).size(), 5);

    // Either link, without regard to case; the filter is a value, never SQL.
    const QVector<HistoryEntry> docs = store.page(0, 100, QStringLiteral("docs.EXAMPLE"));
    QCOMPARE(docs.size(), 5);
    QCOMPARE(docs.constFirst().shortUrl, QStringLiteral("https://bit.ly/c20"));
    QCOMPARE(store.page(0, 100, QStringLiteral("bit.ly/c2")).size(), 6); // c2, c20..c24
    QCOMPARE(store.page(0, 100, QStringLiteral("' OR '1'='1")).size(), 0);

    QVERIFY(store.remove(docs.constFirst().id));
    QCOMPARE(store.count(), 24);
    // Made after remove(), so it counts the signal of clear() alone.
    QSignalSpy changed(&store, &HistoryStore::changed);
    QVERIFY(store.clear());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store.count(), 0);
    // With no rows latest() returns an entry with id 0, which no stored row has.
    QCOMPARE(store.latest().id, 0);
}

namespace {

// The oldest rows hold what a search looks for, under a few pages of others.
void fillForSearch(HistoryStore& store)
{
    // The link holds its non-ASCII letters as they are, and the code of the short link mixes upper
    // and lower case.
    QVERIFY(store.add(
        entry(QStringLiteral("https://shop.example.de/\u00dcBER/stra\u00dfe"), QStringLiteral("https://s.test/Zq9x"))));
    // Here the accented letter is stored percent-encoded, so finding it by the letter itself takes
    // decoding.
    QVERIFY(store.add(entry(QStringLiteral("https://example.fr/caf%C3%A9"), QStringLiteral("https://s.test/k2"))));
    // Would be found by a%b if the percent sign worked as a wildcard.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/axxb"), QStringLiteral("https://s.test/k3"))));
    // More than two pages of newer rows lie on top, so a search that looked only at the first page
    // read would miss the three above. The total has to stay within MaxRows, or those three would
    // be trimmed away.
    for (int i = 0; i < 2 * HistoryModel::PageSize + 50; ++i) {
        QVERIFY(store.add(
            entry(QStringLiteral("https://filler.org/page-%1").arg(i), QStringLiteral("https://s.test/f%1").arg(i))));
    }
}

} // namespace

void TestHistoryStore::searchFindsEveryMatchingRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    const QStringList oldest{QStringLiteral("https://s.test/Zq9x")};
    // SQLite's lower() leaves non-ASCII letters as they are; the typed text was lower-cased by Qt.
    QTest::newRow("non-ASCII, other case") << QStringLiteral("\u00fcber") << oldest;
    QTest::newRow("non-ASCII, same case") << QStringLiteral("stra\u00dfe") << oldest;
    // Blanks around the typed text are ignored.
    QTest::newRow("trimmed") << QStringLiteral("  \u00fcber/ ") << oldest;
    QTest::newRow("short link") << QStringLiteral("https://s.test/Zq9x") << oldest;
    QTest::newRow("its code, any case") << QStringLiteral("ZQ9X") << oldest;
    // Needs both steps: the stored %C3%A9 is decoded, and the capital letter typed is matched
    // regardless of case.
    QTest::newRow("percent-decoded") << QStringLiteral("CAF\u00c9") << QStringList{QStringLiteral("https://s.test/k2")};
    QTest::newRow("percent-encoded") << QStringLiteral("caf%c3%a9") << QStringList{QStringLiteral("https://s.test/k2")};
    // Taken as letters, never as patterns.
    QTest::newRow("percent sign") << QStringLiteral("a%b") << QStringList();
    QTest::newRow("underscore") << QStringLiteral("a_b") << QStringList();
    // Shares its first four letters with a stored link, but there a slash follows, so the whole
    // text matches nothing.
    QTest::newRow("nothing") << QStringLiteral("\u00fcberall") << QStringList();
}

void TestHistoryStore::searchFindsEveryMatchingRow()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    HistoryStore store(m_path);
    fillForSearch(store);
    const QVector<HistoryEntry> rows = store.page(0, HistoryModel::PageSize, typed);
    QStringList links;
    for (const HistoryEntry& row : rows) {
        links << row.shortUrl;
    }
    QCOMPARE(links, found);

    // A row written while the search is shown is let through by the same rule.
    HistoryModel model(&store);
    // Reads the rows anew under the filter; with one match at most, the first page holds them all.
    model.setFilter(typed);
    QCOMPARE(model.rowCount(), found.size());
    // Where the search found a row, its links are added a second time and the model must grow from
    // 1 to 2. Where it found none, the filler row must not show and the count stays 0.
    const HistoryEntry again = rows.isEmpty()
        ? entry(QStringLiteral("https://filler.org/again"), QStringLiteral("https://s.test/again"))
        : entry(rows.constFirst().longUrl, rows.constFirst().shortUrl);
    QVERIFY(store.add(again));
    QCOMPARE(model.rowCount(), found.size() + (found.isEmpty() ? 0 : 1));
}

// The oldest row is the last one the list reads, page by page as it scrolls.
void TestHistoryStore::modelReachesOldestMatch()
{
    HistoryStore store(m_path);
    fillForSearch(store);
    HistoryModel model(&store);
    // The empty filter and s.test/ let every row through, since all short links here have that
    // host; the third matches just the oldest row.
    for (const QString& filter : {QString(), QStringLiteral("s.test/"), QStringLiteral("\u00dcber")}) {
        model.setFilter(filter);
        // Asks page by page, as a view does while scrolling, until the model says that nothing is
        // left.
        while (model.canFetchMore(QModelIndex())) {
            model.fetchMore(QModelIndex());
        }
        QVERIFY2(model.rowCount() > 0, qPrintable(filter));
        // The list runs from newest to oldest, so its last row must be the first one that
        // fillForSearch() added.
        QCOMPARE(model.data(model.index(model.rowCount() - 1), HistoryModel::ShortUrlRole).toString(),
                 QStringLiteral("https://s.test/Zq9x"));
        // Only the third filter starts with U+00DC, and it expects one row; the other two expect
        // as many as the store holds.
        QCOMPARE(model.rowCount(), filter.startsWith(QChar(0x00dc)) ? 1 : store.count());
    }
}

void TestHistoryStore::addLaterWritesAfterReturning()
{
    HistoryStore store(m_path);
    QSignalSpy changed(&store, &HistoryStore::changed);
    store.addLater(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a")));
    // The waiting row is not counted yet. latest() and the lookups do take waiting rows in, as the
    // next test shows.
    QCOMPARE(store.count(), 0);
    // wait() runs an event loop, through which the signal reaches this thread.
    QVERIFY(changed.wait());
    QCOMPARE(store.count(), 1);
}

// Another program holding the file locked held up the clipboard for SQLite's busy time, then the
// row was dropped. Now the caller returns at once, the main thread goes on serving events, the
// copy path sees the waiting rows, and they are written, in order, once the lock goes.
void TestHistoryStore::lockedFileMakesRowsWaitNotTheCaller()
{
    HistoryStore store(m_path);
    // Written before the lock is taken, so the file has one known row to compare with while it is
    // held.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/old"), QStringLiteral("https://bit.ly/old"))));
    LockHolder holder(m_path);
    QVERIFY(holder.isLocked());
    QVector<HistoryEntry> added;
    connect(&store, &HistoryStore::added, this, [&added](const HistoryEntry& row) { added << row; });

    // The ticks are counted on the main thread: they go up only while its event loop turns, which
    // makes them the proof that nothing blocks it.
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    store.addLater(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a")));
    store.addLater(entry(QStringLiteral("https://example.com/b"),
                         QStringLiteral("https://s.example.org/b"),
                         QStringLiteral("shlink"),
                         QStringLiteral("s.example.org")));

    // The copy path reads the rows that wait.
    QCOMPARE(
        store.findShortLink(QStringLiteral("https://example.com/a"), QStringLiteral("bitly"), QStringLiteral("bit.ly")),
        QStringLiteral("https://bit.ly/a"));
    // Row b belongs to shlink, so asking for bitly finds nothing: waiting rows are matched on
    // service and origin too.
    QCOMPARE(
        store.findShortLink(QStringLiteral("https://example.com/b"), QStringLiteral("bitly"), QStringLiteral("bit.ly")),
        QString());
    QVERIFY(store.isShortLink(QStringLiteral("https://s.example.org/b")));
    QVERIFY(!store.isShortLink(QStringLiteral("https://bit.ly/b")));
    QCOMPARE(store.latest().longUrl, QStringLiteral("https://example.com/b"));

    // The main thread keeps turning while the writer meets the lock more than once.
    const int enough = 4 * (HistoryWriter::BusyWaitMs + HistoryWriter::RetryMs) / ticker.interval();
    // The limit is the time of four rounds of busy wait plus retry pause, in ticks of 10 ms; if
    // the two added up to 500 ms, it would be 200 ticks, or two seconds. The macro runs the event
    // loop between checks, and a blocked main thread would fall short until the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= enough, 20000);
    // added() reports rows that are in the file, so it must stay silent while the lock is held,
    // although the lookups already know the rows.
    QCOMPARE(added.count(), 0);
    QCOMPARE(holder.shortLinks(), QStringList{QStringLiteral("https://bit.ly/old")});
    QCOMPARE(
        store.findShortLink(QStringLiteral("https://example.com/a"), QStringLiteral("bitly"), QStringLiteral("bit.ly")),
        QStringLiteral("https://bit.ly/a"));

    // Nothing calls the store after this; the writer has to find the lock gone by itself.
    holder.release();
    QTRY_COMPARE_WITH_TIMEOUT(added.count(), 2, 20000);
    QCOMPARE(added.at(0).shortUrl, QStringLiteral("https://bit.ly/a"));
    // The signal carries the id given by the database. Consecutive ids show that the rows went in
    // one after the other, in the order of the addLater() calls.
    QVERIFY(added.at(0).id > 0);
    QCOMPARE(added.at(1).id, added.at(0).id + 1);
    QCOMPARE(holder.shortLinks(),
             (QStringList{QStringLiteral("https://bit.ly/old"),
                          QStringLiteral("https://bit.ly/a"),
                          QStringLiteral("https://s.example.org/b")}));
    QCOMPARE(store.count(), 3);
    QCOMPARE(store.latest().shortUrl, QStringLiteral("https://s.example.org/b"));
    // The latest row now comes with its stored id.
    QVERIFY(store.latest().id > 0);
    // The answer is the same as while the row was waiting; the move into the file leaves no gap
    // for the copy path.
    QCOMPARE(
        store.findShortLink(QStringLiteral("https://example.com/a"), QStringLiteral("bitly"), QStringLiteral("bit.ly")),
        QStringLiteral("https://bit.ly/a"));
}

// Rows handed over just before a normal quit are in the file after it.
void TestHistoryStore::quitWritesWaitingRows()
{
    {
        // No event loop turns before the block ends, so destroying the store has to see to the
        // rows still waiting.
        HistoryStore store(m_path);
        for (int i = 0; i < 3; ++i) {
            store.addLater(
                entry(QStringLiteral("https://example.com/%1").arg(i), QStringLiteral("https://bit.ly/%1").arg(i)));
        }
    }
    HistoryStore again(m_path);
    QCOMPARE(again.count(), 3);
    QCOMPARE(again.latest().shortUrl, QStringLiteral("https://bit.ly/2"));
}

// A lock that stays holds a quit up for a bounded time only, and the loss is logged.
void TestHistoryStore::quitUnderLockGivesUpInTime()
{
    LogCapture log;
    {
        // Held by pointer so that it can be destroyed while the lock is still there: as a plain
        // local declared before the holder it would be destroyed after it. The store comes first
        // because it creates the file.
        auto store = std::make_unique<HistoryStore>(m_path);
        LockHolder holder(m_path);
        QVERIFY(holder.isLocked());
        store->addLater(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a")));
        store.reset();
    }
    // The number at the end is the count of rows lost, here the one added above.
    QVERIFY(log.contains(QStringLiteral("History rows not saved at quit, the file stayed locked: 1")));
    // Opened after the holder is gone, so an empty history means that the row was never written.
    HistoryStore again(m_path);
    QCOMPARE(again.count(), 0);
}

// A new row is inserted above the others, not read again with them: a list scrolled down stays
// where it is, and a copy costs no reading of the history.
void TestHistoryStore::modelPutsNewRowsOnTop()
{
    HistoryStore store(m_path);
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/old"), QStringLiteral("https://bit.ly/old"))));
    HistoryModel model(&store);
    QCOMPARE(model.rowCount(), 1);
    // The spies are made after the model has read its first row, so they record only what follows.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy count(&model, &HistoryModel::countChanged);

    QVERIFY(store.add(entry(QStringLiteral("https://example.com/new"), QStringLiteral("https://bit.ly/new"))));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), 1);
    // The arguments of rowsInserted are parent, first and last; index 1 is the row of the
    // insertion, 0 for the top.
    QCOMPARE(inserted.constFirst().at(1).toInt(), 0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0), HistoryModel::ShortUrlRole).toString(), QStringLiteral("https://bit.ly/new"));
    QCOMPARE(model.data(model.index(0), HistoryModel::IdRole).toLongLong(), store.latest().id);

    // Under a filter, only a row the filter lets through; case does not matter.
    model.setFilter(QStringLiteral("DOCS"));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/x"), QStringLiteral("https://bit.ly/x"))));
    QCOMPARE(model.rowCount(), 0);
    // Cleared because the filter change before may have signalled too; only the matching row is to
    // be counted.
    count.clear();
    QVERIFY(store.add(entry(QStringLiteral("https://docs.example.com/y"), QStringLiteral("https://bit.ly/y"))));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(count.count(), 1);

    // Removals read the rows again.
    model.setFilter(QString());
    // setFilter() also resets the model, so the spy starts again from zero for the removal.
    reset.clear();
    QVERIFY(store.remove(store.latest().id));
    QCOMPARE(reset.count(), 1);
    // Four rows were added in all: old, new, x and y. Removing the latest, y, leaves three with x
    // on top.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0), HistoryModel::ShortUrlRole).toString(), QStringLiteral("https://bit.ly/x"));
}

// Made before a screen shows it, the model reads nothing until load(), then the rows as they are
// by then, once.
void TestHistoryStore::modelReadsAtLoad()
{
    HistoryStore store(m_path);
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/gone"), QStringLiteral("https://bit.ly/gone"))));
    const qint64 gone = store.latest().id;
    HistoryModel model(&store, nullptr, HistoryModel::FirstRead::AtLoad);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.rowCount(), 0);
    // A view that asks early must be told there is nothing to fetch, or it would set off the first
    // read before load().
    QVERIFY(!model.canFetchMore(QModelIndex()));
    // One row added and one removed before load(): the model must pass on neither change, and
    // later show only the row that is left.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/new"), QStringLiteral("https://bit.ly/new"))));
    QVERIFY(store.remove(gone));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count() + inserted.count(), 0);

    model.load();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0), HistoryModel::ShortUrlRole).toString(), QStringLiteral("https://bit.ly/new"));
    QVERIFY(!model.isEmpty());
    reset.clear();
    // A second call reads nothing, so a caller need not keep track of whether load() has run.
    model.load();
    QCOMPARE(reset.count(), 0);
    // From then on it follows the store.
    QVERIFY(store.add(entry(QStringLiteral("https://example.com/newer"), QStringLiteral("https://bit.ly/newer"))));
    QCOMPARE(model.rowCount(), 2);
}

// Another process holds the store and adds rows while a third party (a backup tool, the sqlite3
// shell) opens and closes the database between them; the holder then dies without closing it.
void TestHistoryStore::otherReaderKeepsRowsOfHolder()
{
    QProcess holder;
    // The holder's error output goes to that of the test, while its standard output stays free for
    // the answers read below.
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), m_path});
    QVERIFY(holder.waitForStarted());
    // waitForReadyRead() may return with only part of a line, hence the loop. The 20 seconds cover
    // the whole answer, not each wait; after that an empty or partial line comes back and the
    // comparison fails.
    const auto answer = [&holder]() -> QByteArray {
        QDeadlineTimer deadline(20000);
        while (!holder.canReadLine() && !deadline.hasExpired()) {
            holder.waitForReadyRead(int(deadline.remainingTime()));
        }
        return holder.readLine().trimmed();
    };
    QCOMPARE(answer(), QByteArray("ready"));
    const int rows = 6;
    for (int i = 0; i < rows; ++i) {
        // The newline ends the row's name for the holder, and the number keeps the line from being
        // empty, which would make the holder quit.
        holder.write(QByteArray::number(i) + '\n');
        // Waiting for the answer makes sure that the row is added before this process opens and
        // closes the file.
        QCOMPARE(answer(), "added " + QByteArray::number(i));
        // Opened and closed by another process (this one), as the sqlite3 shell does.
        QCOMPARE(pragma(m_path, QStringLiteral("user_version")).toInt(), HistoryStore::SchemaVersion);
    }
    // A killed process runs no destructors, so the store is never closed in an orderly way.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // Shows that the holder really was killed and had not ended by itself before.
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);

    // Rows may still be only in the write-ahead log, since the holder never closed the database;
    // SQLite recovers them from it on opening.
    HistoryStore after(m_path);
    QCOMPARE(after.count(), rows);
}

// A link planted where the history lives is neither written through nor given another mode.
void TestHistoryStore::linkIsNotFollowed()
{
    const QString target = m_dir->filePath(QStringLiteral("target"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not the history's\n");
    file.close();
    // Qt on Unix reports the rights of the current user next to those of the owner, so both pairs
    // are listed for the comparison with permissions() below to hold.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther | QFileDevice::ReadUser | QFileDevice::WriteUser;
    QVERIFY(QFile::setPermissions(target, mode));
    // The link takes the very name that the store is about to open.
    QVERIFY(QFile::link(target, m_path));

    const LogCapture log;
    {
        HistoryStore store(m_path);
        QVERIFY(!store.isOpen());
        // A store that could not open refuses rows by returning false.
        QVERIFY(!store.add(entry(QStringLiteral("https://example.com/a"), QStringLiteral("https://bit.ly/a"))));
    }
    QCOMPARE(QFile::permissions(target), mode);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not the history's\n"));
    // The link must also still be there: replacing it with a new file is no way out either.
    QVERIFY(QFileInfo(m_path).isSymLink());
    QVERIFY(LogCapture::contains(QStringLiteral("symbolic link")));
}

namespace {

// The holder of otherReaderKeepsRowsOfHolder: adds a row for each line on its input.
int holdStore(const QString& path)
{
    HistoryStore store(path);
    if (!store.isOpen()) {
        return 1;
    }
    QFile input;
    QFile output;
    // QFile does not take over stdin and stdout when opened this way; the streams stay with the
    // process.
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly)) {
        return 1;
    }
    // Tells the test that the store is open, so its first row is sent to a holder that can take
    // it.
    output.write("ready\n");
    // Without the flush the line would stay in the buffer while this process waits for input, and
    // the test would run into its deadline.
    output.flush();
    while (true) {
        const QByteArray line = input.readLine().trimmed();
        // An empty line and the end of input look the same here. Either ends the holder, so it
        // does not linger once the test has closed the pipe.
        if (line.isEmpty()) {
            return 0;
        }
        if (!store.add(entry(QStringLiteral("https://example.com/") + QString::fromLatin1(line),
                             QStringLiteral("https://bit.ly/") + QString::fromLatin1(line)))) {
            return 1;
        }
        // Written only after add() has succeeded; the test takes it as word that the row is
        // stored.
        output.write("added " + line + '\n');
        output.flush();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Checked before Qt Test sees the arguments, since it does not know this option. Any other
    // command line goes to the tests.
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        // The application object has to exist before the store: Qt loads the SQL driver as a
        // plugin and needs it for that.
        QCoreApplication app(argc, argv);
        return holdStore(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    // Made after the application object, which the timers, signal waits and child process of the
    // tests depend on.
    TestHistoryStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_historystore.moc"
