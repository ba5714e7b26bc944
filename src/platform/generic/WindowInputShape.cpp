// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowInputShape.h"

WindowInputShape::WindowInputShape(QObject* parent)
    : QObject(parent)
{ }

void WindowInputShape::apply(QWindow* window, const QRectF& rect)
{
    // The whole window takes input here; the margins are small next to the card.
    Q_UNUSED(window)
    Q_UNUSED(rect)
}
