// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Version.h"

#include <QObject>

// Checks for new versions of the application and starts updates.
class Updater : public QObject
{
    Q_OBJECT

public:
    explicit Updater(QObject* parent);

signals:
    void updateFound(Version version);
    void updateNotFound();
    void updateReady();
    void error(QString message);

public slots:
    void checkForUpdate();
    void checkForUpdateQuietly();
    void startUpdate(Version version);

protected:
    virtual void doCheckForUpdate(bool quietly) = 0;
    virtual void doStartUpdate(Version version) = 0;
};
