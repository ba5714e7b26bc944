// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickImageProvider>

// Serves the drop shadow of a rounded rectangle as a small nine-patch image, blurred once on the
// CPU: a live blur effect compiles shaders and renders every pixel of the shadow at a window's
// first show, which takes seconds on a software renderer.
// The id is "BLUR/CORNER/AARRGGBB": blur radius and corner radius in pixels, shadow colour.
class ShadowImageProvider : public QQuickImageProvider
{
public:
    ShadowImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The image for these values; its border of 2 * blur + corner pixels on each side holds the
    // corners and edges, the one pixel between them stretches.
    static QImage render(int blur, int corner, const QColor& color);
};
