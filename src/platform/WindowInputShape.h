// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>

#include <array>

class QWindow;

// Limits where a window takes pointer input. The windows draw their shadows in transparent margins
// around the card; clicks there belong to whatever is below. Only the X11 build does anything:
// a window mask would also cut the shadow off, while X11 keeps a separate input shape. There the
// margins are also named to the window manager (_GTK_FRAME_EXTENTS), so that it draws no shadow of
// its own under them.
class WindowInputShape : public QObject
{
    Q_OBJECT

public:
    explicit WindowInputShape(QObject* parent);

    // rect is in the window's own (logical) coordinates; the window is created if it has no native one yet.
    // An X window keeps its input shape and properties while hidden: a window shown again with the
    // same card and size sends nothing.
    Q_INVOKABLE void apply(QWindow* window, const QRectF& rect);

private:
    // The shape (left, top, right, bottom) and the margins last sent, by native window.
    QHash<quint32, std::array<int, 8>> m_applied;
    quint32 m_frameExtentsAtom = 0;
};
