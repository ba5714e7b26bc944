// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HistoryEntry.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QVector>

#include <memory>

class HistoryWriter;

// The shortened links, newest first, in an SQLite file of their own. The history only ever helps:
// a file it cannot use is moved aside and a new one started, a row the disk refuses is dropped, and
// no failure of it reaches the shortening itself. New rows are written on a thread of their own;
// while another program holds the file locked they wait there, and the reads of the copy path see
// them meanwhile.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 10000;
    static constexpr int SchemaVersion = 2;

    // `path` empty: "history.sqlite" in the data folder, beside the log.
    explicit HistoryStore(const QString& path = QString(), QObject* parent = nullptr);
    ~HistoryStore() override;

    static QString defaultPath();
    QString path() const { return m_path; }
    bool isOpen() const;

    // How long a quit waits for rows that are still to be written.
    static constexpr int QuitWaitMs = 2000;

    // Hands the row to the writer's thread and returns at once: the caller (the clipboard write)
    // never waits for the disk. `added` follows once it is written.
    void addLater(const HistoryEntry& entry);
    // Adds the row now, on the calling thread; false when it could not be written.
    bool add(const HistoryEntry& entry);

    // The stored short link for `longUrl` made by the service `service` at `origin`, or empty.
    QString findShortLink(const QString& longUrl, const QString& service, const QString& origin);
    // True when `link` is a short link the history holds.
    bool isShortLink(const QString& link);
    // The most recent row; id 0 when there is none, or while it waits to be written.
    HistoryEntry latest();
    // Up to `limit` rows older than the row `beforeId` (0: from the newest), newest first, whose
    // links contain `filter`.
    QVector<HistoryEntry> page(qint64 beforeId, int limit, const QString& filter = QString());
    int count();
    // Whether either link of `entry`, as stored or percent-decoded, contains `filter` (trimmed) in
    // any case; an empty filter takes every row.
    static bool matches(const HistoryEntry& entry, const QString& filter);

    bool remove(qint64 id);
    bool clear();

signals:
    // A row was written; `entry` carries its id.
    void added(const HistoryEntry& entry);
    // Rows were removed, or the file started afresh: rows read before may be gone.
    void removed();
    // Rows were added or removed (after `added` or `removed`).
    void changed();

private:
    bool open();
    // Creates the file for the owner alone, or gives an existing one that mode; false, with
    // m_refused set, for a symbolic link or a path that cannot be looked at.
    bool prepareFile();
    bool migrate();
    // Moves a damaged file aside and starts a new one.
    void startAfresh(const QString& reason);
    // Looks at a failed statement: a damaged file is replaced, a full disk is reported once.
    void handleError(const QSqlQuery& query);
    bool exec(QSqlQuery& query);
    void startWriter();
    void rowWritten(quint64 ticket, const HistoryEntry& stored);
    void rowDropped(quint64 ticket, const QString& nativeCode, const QString& text);
    void forgetPending(quint64 ticket);
    // The statements of every shortened link, prepared once: SQLite takes about as long to parse
    // one as to run it.
    QSqlQuery statement(const QString& sql);

    QString m_path;
    QString m_connection;
    bool m_diskFullReported = false;
    bool m_refused = false;
    QHash<QString, QSqlQuery> m_statements;

    struct PendingRow
    {
        quint64 ticket = 0;
        HistoryEntry entry;
    };
    // Handed to the writer and not yet written, oldest first.
    QVector<PendingRow> m_pending;
    quint64 m_lastTicket = 0;
    QThread m_writerThread;
    // Lives on m_writerThread; deleted here once that has ended.
    std::unique_ptr<HistoryWriter> m_writer;
};
