#pragma once

#include "Updater.h"
#include "sparkle/win/SparkleUpdater.h"

// Leaves checks and their presentation to the update library.
class WinUpdater : public Updater
{
    Q_OBJECT

public:
    explicit WinUpdater(QObject* parent);

protected:
    void doCheckForUpdate(bool quietly) override;
    void doStartUpdate(Version version) override;

private:
    // Started with the updater and shut down with it.
    SparkleUpdater m_sparkle;
};
