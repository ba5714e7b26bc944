// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Updater.h"

// Forwards the public slots to virtual hooks that a subclass implements; the two checks differ
// only in the flag passed.
Updater::Updater(QObject* parent)
    : QObject(parent)
{ }

void Updater::checkForUpdate()
{
    doCheckForUpdate(false);
}

void Updater::checkForUpdateQuietly()
{
    doCheckForUpdate(true);
}

void Updater::startUpdate(Version version)
{
    doStartUpdate(version);
}
