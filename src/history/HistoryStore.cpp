// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryStore.h"

#include "HistoryWriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// SQLite's primary result codes, as Qt's driver gives them in nativeErrorCode().
const QString SqliteCorrupt = QStringLiteral("11");
const QString SqliteFull = QStringLiteral("13");
const QString SqliteNotADatabase = QStringLiteral("26");

// One step per schema version: step i brings a file of version i to version i + 1.
const QVector<QStringList>& migrationSteps()
{
    static const QVector<QStringList> steps = {
        {QStringLiteral("CREATE TABLE links (id INTEGER PRIMARY KEY AUTOINCREMENT, created_utc INTEGER NOT NULL, "
                        "long_url TEXT NOT NULL, short_url TEXT NOT NULL, service TEXT NOT NULL, "
                        "origin TEXT NOT NULL)"),
         QStringLiteral("CREATE INDEX links_long ON links (long_url, service, origin)"),
         QStringLiteral("CREATE INDEX links_short ON links (short_url)")},
        // The copied text beside the cleaned link; the rows before it were shortened as copied.
        {QStringLiteral("ALTER TABLE links ADD COLUMN copied_text TEXT")},
    };
    return steps;
}

HistoryEntry entryOf(const QSqlQuery& query)
{
    HistoryEntry entry;
    entry.id = query.value(0).toLongLong();
    entry.timeUtc = QDateTime::fromSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC);
    entry.longUrl = query.value(2).toString();
    entry.shortUrl = query.value(3).toString();
    entry.service = query.value(4).toString();
    entry.origin = query.value(5).toString();
    entry.copiedText = query.value(6).toString();
    return entry;
}

} // namespace

HistoryStore::HistoryStore(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path.isEmpty() ? defaultPath() : path)
    , m_connection(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!open() && !m_refused) {
        startAfresh(QSqlDatabase::database(m_connection, false).lastError().text());
    }
    if (isOpen()) {
        startWriter();
    }
}

HistoryStore::~HistoryStore()
{
    if (m_writer) {
        // A normal quit writes what waits; a lock held elsewhere holds it up for a bounded time.
        int left = 0;
        HistoryWriter* writer = m_writer.get();
        QMetaObject::invokeMethod(
            writer, [writer, &left] { left = writer->finish(QuitWaitMs); }, Qt::BlockingQueuedConnection);
        m_writerThread.quit();
        m_writerThread.wait();
        m_writer.reset();
        if (left > 0) {
            qWarning() << "History rows not saved at quit, the file stayed locked:" << left;
        }
    }
    m_statements.clear();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString HistoryStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/history.sqlite");
}

bool HistoryStore::isOpen() const
{
    return QSqlDatabase::database(m_connection, false).isOpen();
}

bool HistoryStore::open()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!prepareFile()) {
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        return false;
    }
    QSqlQuery query(db);
    // A file that is not a database fails on its first read; quick_check finds damaged pages.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QLatin1String("ok")) {
        return false;
    }
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        return false;
    }
    return migrate();
}

bool HistoryStore::prepareFile()
{
#ifdef Q_OS_UNIX
    // The links are the user's own business: only the owner may read the file. Its mode is set
    // before SQLite opens it, on descriptors closed before then: closing any descriptor of the file
    // drops every POSIX lock this process holds on it, and another program opening the database
    // would then take itself for its last user, checkpoint and delete the write-ahead log.
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd != -1) {
        ::close(fd);
        return true;
    }
    // An O_PATH descriptor reads the file's type and mode without opening it, and its closing
    // leaves the locks alone.
    fd = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (fd == -1 || ::fstat(fd, &info) != 0) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd != -1) {
            ::close(fd);
        }
        qWarning() << "History file cannot be opened:" << m_path << error;
        m_refused = true;
        return false;
    }
    ::close(fd);
    if (S_ISLNK(info.st_mode)) {
        // Neither written through nor given another mode: the target is not the history's.
        qWarning() << "History file is a symbolic link, not followed; no history is kept this run:" << m_path;
        m_refused = true;
        return false;
    }
    if (!S_ISREG(info.st_mode) || (info.st_mode & 07777) == 0600) {
        return true;
    }
    // Left readable to others by an earlier release; opened only for its mode, which no SQLite
    // connection of this process holds yet.
    fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd != -1) {
        struct stat opened = {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino
            && ::fchmod(fd, 0600) != 0) {
            qWarning() << "History file mode not set:" << m_path << std::strerror(errno);
        }
        ::close(fd);
    }
#endif
    return true;
}

bool HistoryStore::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        return false;
    }
    int version = query.value(0).toInt();
    if (version > SchemaVersion) {
        // Written by a later version of Corvala: its rows are read as far as this one knows them.
        qWarning() << "History written by a later version, schema:" << version;
        return true;
    }
    for (; version < SchemaVersion; ++version) {
        db.transaction();
        for (const QString& statement : migrationSteps().at(version)) {
            if (!query.exec(statement)) {
                db.rollback();
                return false;
            }
        }
        // PRAGMA takes no bound values; the number comes from this code only.
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1)) || !db.commit()) {
            db.rollback();
            return false;
        }
    }
    return true;
}

void HistoryStore::startAfresh(const QString& reason)
{
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    const QString aside = m_path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    qWarning() << "History file unusable, moved aside and started anew:" << aside << reason;
    QFile::rename(m_path, aside);
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::rename(m_path + suffix, aside + suffix);
    }
    if (!open()) {
        qWarning() << "History not available for this run:"
                   << QSqlDatabase::database(m_connection, false).lastError().text();
        QSqlDatabase::database(m_connection, false).close();
    }
    // The writer's connection still points at the file moved aside; waiting rows go to the new one.
    if (m_writer && isOpen()) {
        HistoryWriter* writer = m_writer.get();
        QMetaObject::invokeMethod(
            writer, [writer] { writer->reopen(); }, Qt::QueuedConnection);
    }
}

void HistoryStore::handleError(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    const QString code = error.nativeErrorCode();
    if (code == SqliteCorrupt || code == SqliteNotADatabase) {
        startAfresh(error.text());
        emit removed();
        emit changed();
    } else if (code == SqliteFull) {
        if (!m_diskFullReported) {
            m_diskFullReported = true;
            qWarning() << "History row not saved, the disk is full:" << m_path;
        }
    } else {
        qWarning() << "History statement failed:" << error.text();
    }
}

QSqlQuery HistoryStore::statement(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // A statement that does not prepare fails when it runs, and is reported there.
        query.prepare(sql);
        it = m_statements.insert(sql, query);
    }
    // A handle of its own: a damaged file found while it runs clears the kept ones.
    return *it;
}

bool HistoryStore::exec(QSqlQuery& query)
{
    if (query.exec()) {
        return true;
    }
    handleError(query);
    return false;
}

void HistoryStore::startWriter()
{
    // The reports come back to this thread; the store outlives the writer, and what is still
    // posted to it when it goes is discarded with it.
    HistoryWriter::Reports reports;
    reports.written = [this](quint64 ticket, const HistoryEntry& stored) {
        QMetaObject::invokeMethod(
            this, [this, ticket, stored] { rowWritten(ticket, stored); }, Qt::QueuedConnection);
    };
    reports.dropped = [this](quint64 ticket, const QString& nativeCode, const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, ticket, nativeCode, text] { rowDropped(ticket, nativeCode, text); }, Qt::QueuedConnection);
    };
    reports.damaged = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                startAfresh(text);
                emit removed();
                emit changed();
            },
            Qt::QueuedConnection);
    };
    m_writer = std::make_unique<HistoryWriter>(m_path, MaxRows, std::move(reports));
    m_writer->moveToThread(&m_writerThread);
    m_writerThread.setObjectName(QStringLiteral("History writer"));
    m_writerThread.start();
    HistoryWriter* writer = m_writer.get();
    QMetaObject::invokeMethod(
        writer, [writer] { writer->open(); }, Qt::QueuedConnection);
}

void HistoryStore::addLater(const HistoryEntry& entry)
{
    if (!m_writer) {
        return;
    }
    const quint64 ticket = ++m_lastTicket;
    m_pending.append({ticket, entry});
    HistoryWriter* writer = m_writer.get();
    QMetaObject::invokeMethod(
        writer, [writer, ticket, entry] { writer->enqueue(ticket, entry); }, Qt::QueuedConnection);
}

void HistoryStore::forgetPending(quint64 ticket)
{
    for (int i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).ticket == ticket) {
            m_pending.remove(i);
            return;
        }
    }
}

void HistoryStore::rowWritten(quint64 ticket, const HistoryEntry& stored)
{
    forgetPending(ticket);
    emit added(stored);
    emit changed();
}

void HistoryStore::rowDropped(quint64 ticket, const QString& nativeCode, const QString& text)
{
    forgetPending(ticket);
    if (nativeCode == SqliteFull) {
        if (!m_diskFullReported) {
            m_diskFullReported = true;
            qWarning() << "History row not saved, the disk is full:" << m_path;
        }
    } else {
        qWarning() << "History row not saved:" << text;
    }
}

bool HistoryStore::add(const HistoryEntry& entry)
{
    if (!isOpen()) {
        return false;
    }
    bool added = false;
    HistoryEntry stored = entry;
    {
        QSqlQuery query
            = statement(QStringLiteral("INSERT INTO links (created_utc, long_url, short_url, service, origin, "
                                       "copied_text) VALUES (?, ?, ?, ?, ?, ?)"));
        query.bindValue(0, entry.timeUtc.toSecsSinceEpoch());
        query.bindValue(1, entry.longUrl);
        query.bindValue(2, entry.shortUrl);
        query.bindValue(3, entry.service);
        query.bindValue(4, entry.origin);
        query.bindValue(5, entry.copiedText);
        added = exec(query);
        if (added) {
            stored.id = query.lastInsertId().toLongLong();
            // Keeps the newest rows only. Ids only grow (AUTOINCREMENT), so the rows to drop are found
            // on the key alone, without counting the others; there are none before the limit.
            if (stored.id > MaxRows) {
                QSqlQuery prune = statement(QStringLiteral("DELETE FROM links WHERE id <= ?"));
                prune.bindValue(0, stored.id - MaxRows);
                exec(prune);
            }
        }
    }
    if (added) {
        emit this->added(stored);
        emit changed();
    }
    return added;
}

QString HistoryStore::findShortLink(const QString& longUrl, const QString& service, const QString& origin)
{
    // Rows still waiting to be written are the newest.
    for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it) {
        if (it->entry.longUrl == longUrl && it->entry.service == service && it->entry.origin == origin) {
            return it->entry.shortUrl;
        }
    }
    if (!isOpen()) {
        return QString();
    }
    QSqlQuery query = statement(QStringLiteral("SELECT short_url FROM links WHERE long_url = ? AND service = ? AND "
                                               "origin = ? ORDER BY id DESC LIMIT 1"));
    query.bindValue(0, longUrl);
    query.bindValue(1, service);
    query.bindValue(2, origin);
    const QString found = exec(query) && query.next() ? query.value(0).toString() : QString();
    // Kept for the next copy; finished, so it holds no read snapshot of the file meanwhile.
    query.finish();
    return found;
}

bool HistoryStore::isShortLink(const QString& link)
{
    for (const PendingRow& row : qAsConst(m_pending)) {
        if (row.entry.shortUrl == link) {
            return true;
        }
    }
    if (!isOpen()) {
        return false;
    }
    QSqlQuery query = statement(QStringLiteral("SELECT 1 FROM links WHERE short_url = ? LIMIT 1"));
    query.bindValue(0, link);
    const bool found = exec(query) && query.next();
    query.finish();
    return found;
}

HistoryEntry HistoryStore::latest()
{
    if (!m_pending.isEmpty()) {
        return m_pending.constLast().entry;
    }
    const QVector<HistoryEntry> rows = page(0, 1);
    return rows.isEmpty() ? HistoryEntry() : rows.constFirst();
}

bool HistoryStore::matches(const HistoryEntry& entry, const QString& filter)
{
    const QString needle = filter.trimmed();
    if (needle.isEmpty()) {
        return true;
    }
    // Compared by Qt in full Unicode: SQLite's lower() folds ASCII letters only. A link copied from
    // a browser is usually percent-encoded; the words the user types are not.
    return entry.longUrl.contains(needle, Qt::CaseInsensitive) || entry.shortUrl.contains(needle, Qt::CaseInsensitive)
        || QUrl::fromPercentEncoding(entry.longUrl.toUtf8()).contains(needle, Qt::CaseInsensitive)
        || QUrl::fromPercentEncoding(entry.shortUrl.toUtf8()).contains(needle, Qt::CaseInsensitive);
}

QVector<HistoryEntry> HistoryStore::page(qint64 beforeId, int limit, const QString& filter)
{
    QVector<HistoryEntry> rows;
    if (!isOpen() || limit <= 0) {
        return rows;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    const bool filtered = !filter.trimmed().isEmpty();
    // Under a filter the rows are read newest first and tested here until the page is full: ten
    // thousand short rows take a few milliseconds.
    query.prepare(QStringLiteral("SELECT id, created_utc, long_url, short_url, service, origin, copied_text FROM links "
                                 "WHERE (? = 0 OR id < ?) ORDER BY id DESC")
                  + (filtered ? QString() : QStringLiteral(" LIMIT ?")));
    query.addBindValue(beforeId);
    query.addBindValue(beforeId);
    if (!filtered) {
        query.addBindValue(limit);
    }
    if (!exec(query)) {
        return rows;
    }
    while (rows.size() < limit && query.next()) {
        HistoryEntry entry = entryOf(query);
        if (!filtered || matches(entry, filter)) {
            rows.append(std::move(entry));
        }
    }
    query.finish();
    return rows;
}

int HistoryStore::count()
{
    if (!isOpen()) {
        return 0;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT count(*) FROM links"));
    return exec(query) && query.next() ? query.value(0).toInt() : 0;
}

bool HistoryStore::remove(qint64 id)
{
    if (!isOpen()) {
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM links WHERE id = ?"));
    query.addBindValue(id);
    const bool removed = exec(query) && query.numRowsAffected() > 0;
    if (removed) {
        emit this->removed();
        emit changed();
    }
    return removed;
}

bool HistoryStore::clear()
{
    if (!isOpen()) {
        return false;
    }
    // Rows still waiting go too, or they would come back once written.
    m_pending.clear();
    if (m_writer) {
        HistoryWriter* writer = m_writer.get();
        QMetaObject::invokeMethod(
            writer, [writer] { writer->discard(); }, Qt::QueuedConnection);
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM links"));
    const bool cleared = exec(query);
    if (cleared) {
        emit removed();
        emit changed();
    }
    return cleared;
}
