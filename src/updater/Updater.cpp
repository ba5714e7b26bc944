#include "Updater.h"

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
