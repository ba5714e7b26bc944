// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HistoryEntry.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

// Writes the history's rows on a thread of its own, through a connection of its own: while
// another program holds the file locked, the rows wait here, in order, and are tried again,
// and the thread that serves the clipboard never waits for the disk.
class HistoryWriter : public QObject
{
public:
    // What became of a row. Called on the writer's thread; the owner posts it to its own.
    struct Reports
    {
        std::function<void(quint64 ticket, const HistoryEntry& stored)> written;
        // A row given up on: the file refused it for good (full disk, ...).
        std::function<void(quint64 ticket, const QString& nativeCode, const QString& text)> dropped;
        // The file is damaged: the rows wait until reopen(), once it has been replaced.
        std::function<void(const QString& text)> damaged;
    };

    // How long a try waits for another program's lock, and the pause before the next one.
    static constexpr int BusyWaitMs = 250;
    static constexpr int RetryMs = 250;

    HistoryWriter(const QString& path, int maxRows, Reports reports);
    ~HistoryWriter() override;

    // All of these run on the writer's thread.
    void open();
    void enqueue(quint64 ticket, const HistoryEntry& entry);
    void reopen();
    // Forgets the rows still waiting (the history was cleared).
    void discard();
    // Writes what waits, trying for at most `waitMs` in all, and closes the connection; returns
    // the number of rows left unwritten.
    int finish(int waitMs);

private:
    enum class Outcome {
        Written,
        Busy,
        Refused,
        Damaged,
    };
    struct Row
    {
        quint64 ticket = 0;
        HistoryEntry entry;
    };

    void writeWaiting();
    Outcome write(const Row& row, HistoryEntry& stored, QString& code, QString& text);
    void close();
    // The statements of every row, prepared once per connection: SQLite takes about as long to
    // parse one as to run it.
    void prepareStatements();

    struct Statements
    {
        QSqlQuery begin;
        QSqlQuery insert;
        QSqlQuery prune;
        QSqlQuery commit;
        QSqlQuery rollback;
    };

    const QString m_path;
    const int m_maxRows;
    const Reports m_reports;
    const QString m_connection;
    QVector<Row> m_rows;
    std::unique_ptr<Statements> m_statements;
    QTimer m_retry;
    bool m_open = false;
    bool m_waitingForReopen = false;
};
