// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// One successful shortening as the history keeps it.
struct HistoryEntry
{
    qint64 id = 0;
    QDateTime timeUtc;
    QString longUrl;
    QString shortUrl;
    // The service's kind and its server or short domain.
    QString service;
    QString origin;
    // The text as it was copied, where cleaning made `longUrl` of it; empty when they are the same.
    QString copiedText;
};
