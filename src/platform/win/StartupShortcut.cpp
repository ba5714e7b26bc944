// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupShortcut.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StartupShortcut {

QString path(const QString& executablePath)
{
    // Qt's file-link operation writes a shell shortcut, whose name must end in ".lnk".
    return QStringLiteral("%1\\Startup\\%2.lnk")
        .arg(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation))
        .arg(QFileInfo(executablePath).completeBaseName());
}

bool create(const QString& shortcutPath, const QString& executablePath)
{
    return QFile::link(executablePath, shortcutPath);
}

bool isEnabled(const QString& shortcutPath)
{
    return QFileInfo::exists(shortcutPath);
}

void moveEarlier(const QString&, const QString&) { }

} // namespace StartupShortcut
