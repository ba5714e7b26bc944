// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinUpdater.h"

WinUpdater::WinUpdater(const QString& appcastUrl, QObject* parent)
    : Updater(parent)
    , m_appcastUrl(appcastUrl)
{ }

void WinUpdater::doCheckForUpdate(bool quietly)
{
    // The library shows the outcome itself, so both kinds of check are the same.
    Q_UNUSED(quietly)
    if (!m_sparkle) {
        m_sparkle = std::make_unique<SparkleUpdater>(m_appcastUrl);
    }
    m_sparkle->checkUpdates();
}

void WinUpdater::doStartUpdate(Version version)
{
    // The library downloads and installs through its own dialog.
    Q_UNUSED(version)
}
