// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Updater.h"
#include "sparkle/win/SparkleUpdater.h"

#include <memory>

// Leaves checks and their presentation to the update library.
class WinUpdater : public Updater
{
    Q_OBJECT

public:
    // `appcastUrl`: where the update library looks for releases; empty: nowhere.
    WinUpdater(const QString& appcastUrl, QObject* parent);

protected:
    void doCheckForUpdate(bool quietly) override;
    void doStartUpdate(Version version) override;

private:
    // Started at the first check and shut down with the updater: setting it up reads the signing
    // key through OpenSSL, which a start that checks for nothing does not need.
    std::unique_ptr<SparkleUpdater> m_sparkle;
    const QString m_appcastUrl;
};
