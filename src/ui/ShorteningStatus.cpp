// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShorteningStatus.h"

#include <QLocale>

// Holds the state the window shows about shortening and turns it into display text. The setters
// store what they are given, while refresh() pulls the quota through the callback, and both report
// through the single changed() signal that all the properties share. Until the first refresh() the
// quota is zero of zero, so quotaText() stays empty.
ShorteningStatus::ShorteningStatus(QuotaSource quota, QObject* parent)
    : QObject(parent)
    , m_quotaSource(std::move(quota))
{
    // The quota is first looked at when the window shows: a start reads and writes nothing for it.
}

QString ShorteningStatus::timeText(const QDateTime& when, const QDateTime& now)
{
    const QLocale locale;
    return when.date() == now.date() ? locale.toString(when.time(), QLocale::ShortFormat)
                                     : locale.toString(when, QLocale::ShortFormat);
}

QString ShorteningStatus::quotaText() const
{
    if (m_quota.limit <= 0) {
        return QString();
    }
    if (m_quota.left > 0) {
        return tr("%1 of %2 requests left today").arg(m_quota.left).arg(m_quota.limit);
    }
    return tr("No requests left today; the next can be sent at %1")
        .arg(timeText(m_quota.nextFreeAt, QDateTime::currentDateTime()));
}

QString ShorteningStatus::pausedUntil() const
{
    return m_pausedUntil.isValid() ? timeText(m_pausedUntil, QDateTime::currentDateTime()) : QString();
}

void ShorteningStatus::setServiceMissing(bool missing)
{
    if (missing != m_serviceMissing) {
        m_serviceMissing = missing;
        emit changed();
    }
}

void ShorteningStatus::setLastError(const QString& error)
{
    m_lastError = error;
    // refresh() emits only when the quota differs, so the emit after it is what announces the
    // error text; when both change, changed() goes out twice.
    refresh();
    emit changed();
}

void ShorteningStatus::clearError()
{
    m_lastError.clear();
    refresh();
    emit changed();
}

void ShorteningStatus::setPausedUntil(const QDateTime& until)
{
    m_pausedUntil = until;
    emit changed();
}

void ShorteningStatus::refresh()
{
    // Calling an empty std::function would throw, so without a source the quota keeps its
    // defaults.
    if (!m_quotaSource) {
        return;
    }
    const QuotaLook look = m_quotaSource();
    if (look.left != m_quota.left || look.limit != m_quota.limit || look.nextFreeAt != m_quota.nextFreeAt) {
        m_quota = look;
        emit changed();
    }
}
