// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionWatcher.h"

SelectionWatcher::SelectionWatcher(const QByteArray& prefix, bool ownedElsewhere, QObject* parent)
    : QObject(parent)
    , m_owned(ownedElsewhere)
{
    // With no selection to look up by prefix, ownedElsewhere stays the answer for the object's
    // whole life.
    Q_UNUSED(prefix)
}

SelectionWatcher::~SelectionWatcher() = default;

bool SelectionWatcher::owned() const
{
    return m_owned;
}

bool SelectionWatcher::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    // False leaves the event to Qt's usual handling.
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
