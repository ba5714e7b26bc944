// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppStartupConfig.h"

#include "StartupShortcut.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

AppStartupConfig::AppStartupConfig(QObject* parent)
    : QObject(parent)
{ }

void AppStartupConfig::moveEarlierShortcut()
{
    StartupShortcut::moveEarlier(shortcutPath(), QCoreApplication::applicationFilePath());
}

QString AppStartupConfig::shortcutPath()
{
    return StartupShortcut::path(QCoreApplication::applicationFilePath());
}

bool AppStartupConfig::isStartOnLoginEnabled()
{
    // Whatever the file points at: it is the user's or another program's to keep. One the
    // desktop's own settings turned off reads as off.
    return StartupShortcut::isEnabled(shortcutPath());
}

void AppStartupConfig::setStartOnLoginEnabled(bool enabled)
{
    if (isStartOnLoginEnabled() == enabled) {
        return;
    }
    const QString path = shortcutPath();
    if (enabled) {
        // One turned off by the desktop is written again, on.
        if (!StartupShortcut::create(path, QCoreApplication::applicationFilePath())) {
            qWarning() << "Could not create the start-on-login shortcut" << path;
        }
    } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
        qWarning() << "Could not remove the start-on-login shortcut" << path;
    }
}
