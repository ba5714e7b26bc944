// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Configures and starts the update library for the lifetime of the object.
class SparkleUpdater
{
public:
    explicit SparkleUpdater(const QString& appcastUrl);
    ~SparkleUpdater();

    SparkleUpdater(const SparkleUpdater&) = delete;
    SparkleUpdater& operator=(const SparkleUpdater&) = delete;

    void checkUpdates();
};
