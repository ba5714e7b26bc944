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
