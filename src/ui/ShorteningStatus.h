// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// What the window tells of shortening at a glance: whether a service is set up, the last error
// until the next success, the requests left today and when the next one frees up, and a pause.
// The wiring feeds it; the quota is asked for whenever the window looks.
class ShorteningStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool serviceMissing READ serviceMissing NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(int requestsLeft READ requestsLeft NOTIFY changed)
    Q_PROPERTY(QString quotaText READ quotaText NOTIFY changed)
    Q_PROPERTY(QString pausedUntil READ pausedUntil NOTIFY changed)

public:
    struct QuotaLook
    {
        int left = 0;
        int limit = 0;
        QDateTime nextFreeAt;
    };
    using QuotaSource = std::function<QuotaLook()>;

    ShorteningStatus(QuotaSource quota, QObject* parent);

    bool serviceMissing() const { return m_serviceMissing; }
    QString lastError() const { return m_lastError; }
    int requestsLeft() const { return m_quota.left; }
    QString quotaText() const;
    QString pausedUntil() const;

    // `when` said as the user reads a time within a day: the time, with the date when not today.
    static QString timeText(const QDateTime& when, const QDateTime& now);

public slots:
    void setServiceMissing(bool missing);
    void setLastError(const QString& error);
    void clearError();
    // Invalid: not paused.
    void setPausedUntil(const QDateTime& until);
    // Looks at the quota again.
    void refresh();

signals:
    void changed();

private:
    QuotaSource m_quotaSource;
    QuotaLook m_quota;
    bool m_serviceMissing = false;
    QString m_lastError;
    QDateTime m_pausedUntil;
};
