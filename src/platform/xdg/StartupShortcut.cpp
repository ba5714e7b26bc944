// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupShortcut.h"

#include "DesktopEntry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace StartupShortcut {

namespace {

QString autostartFolder()
{
    // The XDG autostart folder: "$XDG_CONFIG_HOME/autostart", by default "~/.config/autostart".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

bool write(const QString& shortcutPath, const QString& executablePath, bool enabled)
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
    file.write(DesktopEntry::autostartEntry(QCoreApplication::applicationName(), executablePath, enabled).toUtf8());
    return file.commit();
}

} // namespace

QString path(const QString&)
{
    // Named after the application's id, as its desktop entry: desktops match the two.
    return QStringLiteral("%1/%2.desktop").arg(autostartFolder(), DesktopEntry::applicationId());
}

bool create(const QString& shortcutPath, const QString& executablePath)
{
    return write(shortcutPath, executablePath, true);
}

bool isEnabled(const QString& shortcutPath)
{
    QFile file(shortcutPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Whatever else the file says: it is the user's or another program's to keep.
    return DesktopEntry::autostartEnabled(file.read(64 * 1024));
}

void moveEarlier(const QString& shortcutPath, const QString& executablePath)
{
    // Earlier versions named the entry after the executable.
    const QString earlier = autostartFolder() + QStringLiteral("/corvala.desktop");
    const QFileInfo earlierInfo(earlier);
    if (earlier == shortcutPath || !earlierInfo.isFile() || earlierInfo.isSymLink()) {
        return;
    }
    const bool enabled = isEnabled(earlier);
    if (!QFileInfo::exists(shortcutPath) && !write(shortcutPath, executablePath, enabled)) {
        qWarning() << "Could not move the start-on-login shortcut to" << shortcutPath;
        return;
    }
    if (!QFile::remove(earlier)) {
        qWarning() << "Could not remove the earlier start-on-login shortcut" << earlier;
        return;
    }
    qInfo() << "Start-on-login shortcut moved from" << earlier << "to" << shortcutPath;
}

} // namespace StartupShortcut
