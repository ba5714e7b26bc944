// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Notification.h"

#include <QObject>

// The sink the CardComposer hands its notifications to.
class CardSink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Returns whether the notification was accepted.
    virtual bool sendNotification(const Notification& notification) = 0;
};
