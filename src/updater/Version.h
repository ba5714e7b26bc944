// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// A version that is available for download.
struct Version
{
    QString name;
    QUrl url;
};

Q_DECLARE_METATYPE(Version)
