// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>

class QTimer;
class Settings;

// Turns shortening off for a while and on again when the time is over. Turning the switch on by
// hand ends the pause early.
class ShorteningPause : public QObject
{
    Q_OBJECT

public:
    // `settings` holds the switch and must outlive this object.
    ShorteningPause(Settings* settings, QObject* parent);

    void pause(std::chrono::milliseconds duration);
    // When shortening comes back on; invalid when not paused.
    QDateTime until() const { return m_until; }

signals:
    void changed(const QDateTime& until);

private:
    void end(bool switchOn);

    Settings* m_settings;
    QTimer* m_timer;
    QDateTime m_until;
};
