#pragma once

// Configures and starts the update library for the lifetime of the object.
class SparkleUpdater
{
public:
    SparkleUpdater();
    ~SparkleUpdater();

    SparkleUpdater(const SparkleUpdater&) = delete;
    SparkleUpdater& operator=(const SparkleUpdater&) = delete;

    void checkUpdates();
};
