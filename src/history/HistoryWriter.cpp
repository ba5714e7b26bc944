#include "HistoryWriter.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// SQLite's primary result codes; the driver may give extended ones, whose low byte is the primary.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

} // namespace

HistoryWriter::HistoryWriter(const QString& path, int maxRows, Reports reports)
    : m_path(path)
    , m_maxRows(maxRows)
    , m_reports(std::move(reports))
    , m_connection(QStringLiteral("history-writer-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_retry(this)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &HistoryWriter::writeWaiting);
}

HistoryWriter::~HistoryWriter() = default;

void HistoryWriter::open()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        // A lock held elsewhere is waited for a moment here, then the row waits for its next try,
        // so a quit never waits long for this thread.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
        m_open = db.open();
        if (m_open) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        } else {
            qWarning() << "History rows cannot be written:" << db.lastError().text();
        }
    }
    writeWaiting();
}

void HistoryWriter::close()
{
    m_retry.stop();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

void HistoryWriter::reopen()
{
    close();
    m_waitingForReopen = false;
    open();
}

void HistoryWriter::enqueue(quint64 ticket, const HistoryEntry& entry)
{
    m_rows.append({ticket, entry});
    // Behind rows that wait already, so the order of the copies stays the order of the rows.
    if (!m_retry.isActive()) {
        writeWaiting();
    }
}

void HistoryWriter::discard()
{
    m_rows.clear();
    m_retry.stop();
}

void HistoryWriter::writeWaiting()
{
    while (m_open && !m_waitingForReopen && !m_rows.isEmpty()) {
        HistoryEntry stored;
        QString code;
        QString text;
        switch (write(m_rows.constFirst(), stored, code, text)) {
        case Outcome::Written:
            m_reports.written(m_rows.constFirst().ticket, stored);
            m_rows.removeFirst();
            break;
        case Outcome::Busy:
            m_retry.start();
            return;
        case Outcome::Refused:
            m_reports.dropped(m_rows.constFirst().ticket, code, text);
            m_rows.removeFirst();
            break;
        case Outcome::Damaged:
            m_waitingForReopen = true;
            m_reports.damaged(text);
            return;
        }
    }
}

HistoryWriter::Outcome HistoryWriter::write(const Row& row, HistoryEntry& stored, QString& code, QString& text)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    const auto failed = [&](const QSqlError& error) {
        code = error.nativeErrorCode();
        text = error.text();
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        switch (primaryCode(error)) {
        case SqliteBusy:
        case SqliteLocked:
            return Outcome::Busy;
        case SqliteCorrupt:
        case SqliteNotADatabase:
            return Outcome::Damaged;
        default:
            return Outcome::Refused;
        }
    };
    // The row and the pruning together: the lock is taken at the start, and a row is never
    // written twice after a try that failed half-way.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        return failed(query.lastError());
    }
    query.prepare(QStringLiteral("INSERT INTO links (created_utc, long_url, short_url, service, origin) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(row.entry.timeUtc.toSecsSinceEpoch());
    query.addBindValue(row.entry.longUrl);
    query.addBindValue(row.entry.shortUrl);
    query.addBindValue(row.entry.service);
    query.addBindValue(row.entry.origin);
    if (!query.exec()) {
        return failed(query.lastError());
    }
    stored = row.entry;
    stored.id = query.lastInsertId().toLongLong();
    // Keeps the newest rows only. Ids only grow (AUTOINCREMENT), so the rows to drop are found on
    // the key alone, without counting the others; there are none before the limit.
    if (stored.id > m_maxRows) {
        QSqlQuery prune(db);
        prune.prepare(QStringLiteral("DELETE FROM links WHERE id <= ?"));
        prune.addBindValue(stored.id - m_maxRows);
        if (!prune.exec()) {
            return failed(prune.lastError());
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        return failed(query.lastError());
    }
    return Outcome::Written;
}

int HistoryWriter::finish(int waitMs)
{
    m_retry.stop();
    const QDeadlineTimer deadline(waitMs);
    while (m_open && !m_waitingForReopen && !m_rows.isEmpty() && !deadline.hasExpired()) {
        {
            // Each try now waits for the lock for as long as is left.
            QSqlQuery wait(QSqlDatabase::database(m_connection, false));
            wait.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax<qint64>(1, deadline.remainingTime())));
        }
        HistoryEntry stored;
        QString code;
        QString text;
        switch (write(m_rows.constFirst(), stored, code, text)) {
        case Outcome::Written:
            m_reports.written(m_rows.constFirst().ticket, stored);
            m_rows.removeFirst();
            break;
        case Outcome::Busy:
            break;
        case Outcome::Refused:
            m_reports.dropped(m_rows.constFirst().ticket, code, text);
            m_rows.removeFirst();
            break;
        case Outcome::Damaged:
            m_waitingForReopen = true;
            break;
        }
    }
    const int left = m_rows.size();
    m_rows.clear();
    close();
    return left;
}
