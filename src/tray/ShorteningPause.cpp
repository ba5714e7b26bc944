// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShorteningPause.h"

#include "Settings.h"

#include <QDebug>
#include <QTimer>

ShorteningPause::ShorteningPause(Settings* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("pauseTimer"));
    m_timer->setSingleShot(true);
    // A coarse timer may end an hour a few minutes early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { end(true); });
    connect(m_settings, &Settings::changed, this, [this] {
        // The user turned shortening on again before the time was over.
        if (m_until.isValid() && m_settings->shorteningEnabled()) {
            end(false);
        }
    });
}

void ShorteningPause::pause(std::chrono::milliseconds duration)
{
    m_until = QDateTime::currentDateTime().addMSecs(duration.count());
    qInfo() << "Shortening paused until" << m_until.toString(Qt::ISODate);
    m_timer->start(duration);
    m_settings->setShorteningEnabled(false);
    emit changed(m_until);
}

void ShorteningPause::end(bool switchOn)
{
    m_timer->stop();
    m_until = QDateTime();
    if (switchOn) {
        qInfo() << "Pause over: shortening is on again";
        m_settings->setShorteningEnabled(true);
    }
    emit changed(m_until);
}
