// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupShortcut.h"

#include "DesktopEntry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace StartupShortcut {

QString path(const QString& executablePath)
{
    // The XDG autostart folder: "$XDG_CONFIG_HOME/autostart", by default "~/.config/autostart".
    return QStringLiteral("%1/autostart/%2.desktop")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .arg(QFileInfo(executablePath).completeBaseName());
}

bool create(const QString& shortcutPath, const QString& executablePath)
{
    if (!QDir().mkpath(QFileInfo(shortcutPath).absolutePath())) {
        return false;
    }
    // A link there would be followed, and the file it names written, wherever that is.
    if (QFileInfo(shortcutPath).isSymLink()) {
        qWarning() << "The start-on-login shortcut is a symbolic link, not followed:" << shortcutPath;
        return false;
    }
    // Written whole or not at all: a crash never leaves half an entry behind.
    QSaveFile file(shortcutPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(DesktopEntry::autostartEntry(QCoreApplication::applicationName(), executablePath).toUtf8());
    return file.commit();
}

} // namespace StartupShortcut
