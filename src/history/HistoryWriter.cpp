// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
    m_statements.reset();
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

void HistoryWriter::prepareStatements()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_statements = std::make_unique<Statements>(
        Statements{QSqlQuery(db), QSqlQuery(db), QSqlQuery(db), QSqlQuery(db), QSqlQuery(db)});
    // One that fails to prepare fails when it runs, and is reported there.
    m_statements->begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
    m_statements->insert.prepare(QStringLiteral("INSERT INTO links (created_utc, long_url, short_url, service, "
                                                "origin, copied_text) VALUES (?, ?, ?, ?, ?, ?)"));
    m_statements->prune.prepare(QStringLiteral("DELETE FROM links WHERE id <= ?"));
    m_statements->commit.prepare(QStringLiteral("COMMIT"));
    m_statements->rollback.prepare(QStringLiteral("ROLLBACK"));
}

HistoryWriter::Outcome HistoryWriter::write(const Row& row, HistoryEntry& stored, QString& code, QString& text)
{
    if (!m_statements) {
        prepareStatements();
    }
    Statements& statements = *m_statements;
    const auto failed = [&](const QSqlError& error) {
        code = error.nativeErrorCode();
        text = error.text();
        statements.rollback.exec();
        // Prepared afresh for the next try: a failure may have left one of them unusable.
        m_statements.reset();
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
    if (!statements.begin.exec()) {
        return failed(statements.begin.lastError());
    }
    QSqlQuery& insert = statements.insert;
    insert.bindValue(0, row.entry.timeUtc.toSecsSinceEpoch());
    insert.bindValue(1, row.entry.longUrl);
    insert.bindValue(2, row.entry.shortUrl);
    insert.bindValue(3, row.entry.service);
    insert.bindValue(4, row.entry.origin);
    insert.bindValue(5, row.entry.copiedText);
    if (!insert.exec()) {
        return failed(insert.lastError());
    }
    stored = row.entry;
    stored.id = insert.lastInsertId().toLongLong();
    // Keeps the newest rows only. Ids only grow (AUTOINCREMENT), so the rows to drop are found on
    // the key alone, without counting the others; there are none before the limit.
    if (stored.id > m_maxRows) {
        statements.prune.bindValue(0, stored.id - m_maxRows);
        if (!statements.prune.exec()) {
            return failed(statements.prune.lastError());
        }
    }
    if (!statements.commit.exec()) {
        return failed(statements.commit.lastError());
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
