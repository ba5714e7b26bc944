// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include <functional>

class Settings;

// The limit of requests to the shortening service: at most Limit in any WindowSeconds, whatever
// their outcome. Each request is counted in a record of send times before it leaves, so neither
// a crash nor a window's end gives one back. The counters of earlier releases ("r1", the start of
// their window, and "r2", the requests left in it) are still read, and written for them.
class Quota
{
public:
    static constexpr int Limit = 200;
    static constexpr qint64 WindowSeconds = 86400;
    using Clock = std::function<qint64()>;

    // `recordPath`: the file of send times; `clock`: seconds since the epoch.
    Quota(Settings* settings, QString recordPath, Clock clock);

    // Beside the history and the log.
    static QString defaultRecordPath();

    // Requests that may still be sent now.
    int left();
    // When the next request may be sent, in seconds since the epoch: now while one is left, else
    // when the oldest request that counts leaves the window.
    qint64 nextFreeAt();
    // Counts a request about to be sent, in the record before this returns; false, and nothing
    // counted, when the limit is reached.
    bool take();
    // The request last counted was refused before it left: it costs nothing.
    void giveBack();
    // Makes the counts durable; called once the request is over, so the wait never delays one.
    void sync();
    // The two halves of sync(), for a caller that waits for the disk away from the event loop:
    // the record's flush, which touches no member and may run on any thread, and the counters of
    // earlier releases, written on the thread that owns the settings.
    std::function<void()> recordFlush() const;
    void saveCounters();

private:
    // The send times within the window ending now, oldest first; the record of this and of other
    // instances, and what the counters of an earlier release say.
    QVector<qint64> sentInWindow(qint64 now);
    // Starts the counters of earlier releases afresh when their window is over.
    void openWindow(qint64 now);
    QVector<qint64> readRecord(int& lines) const;
    bool writeRecord(const QVector<qint64>& times) const;

    // Forgets what was read of the record: the next look reads the file.
    void forgetRecord() const;

    Settings* m_settings = nullptr;
    QString m_recordPath;
    Clock m_clock;
    qint64 m_lastTaken = -1;

    // The record as last read or appended to, with what identifies that state of the file: every
    // look at the quota (two per request) would otherwise read and parse it all again.
    struct Read
    {
        bool valid = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QVector<qint64> times;
        int lines = 0;
    };
    mutable Read m_read;
    mutable bool m_damageTold = false;
};
