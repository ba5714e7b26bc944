// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowManagerHint.h"

WindowManagerHint::WindowManagerHint(const QByteArray& hint, bool supportedElsewhere, QObject* parent)
    : QObject(parent)
    , m_supported(supportedElsewhere)
{
    // No hint is looked up: the atoms stay 0 and supportedElsewhere is the lasting answer.
    Q_UNUSED(hint)
}

WindowManagerHint::~WindowManagerHint() = default;

bool WindowManagerHint::supported() const
{
    return m_supported;
}

// Nothing to read again, as the answer is fixed at construction.
void WindowManagerHint::refresh() { }

bool WindowManagerHint::read() const
{
    return m_supported;
}

bool WindowManagerHint::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    // False lets Qt go on with the event.
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
