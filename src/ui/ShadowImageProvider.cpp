// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowImageProvider.h"

#include <QPainter>
#include <QVector>

#include <cmath>

namespace {

// The deviation the blur effects of Qt Quick give a radius.
QVector<float> gaussianKernel(int radius)
{
    const float deviation = float(radius + 1) / 3.3333f;
    QVector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-float(i * i) / (2 * deviation * deviation));
        sum += kernel[i + radius];
    }
    for (float& weight : kernel) {
        weight /= sum;
    }
    return kernel;
}

} // namespace

ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage ShadowImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(requestedSize)
    const QStringList parts = id.split(QLatin1Char('/'));
    bool blurValid = false;
    bool cornerValid = false;
    const int blur = parts.value(0).toInt(&blurValid);
    const int corner = parts.value(1).toInt(&cornerValid);
    const QColor color(QLatin1Char('#') + parts.value(2));
    QImage image;
    // Bounded: a stray id must not ask for a huge image.
    if (parts.size() == 3 && blurValid && cornerValid && color.isValid() && blur >= 0 && blur <= 256 && corner >= 0
        && corner <= 256) {
        image = render(blur, corner, color);
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

QImage ShadowImageProvider::render(int blur, int corner, const QColor& color)
{
    // The straight part between the corners is long enough that the blur of the middle line sees
    // no corner: that line then repeats along the edges without a seam.
    const int inner = 2 * corner + 2 * blur + 1;
    const int side = inner + 2 * blur;
    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(blur, blur, inner, inner), corner, corner);
    }
    const QVector<float> kernel = gaussianKernel(blur);
    QVector<float> alpha(side * side);
    QVector<float> pass(side * side);
    for (int y = 0; y < side; ++y) {
        const uchar* line = shape.constScanLine(y);
        for (int x = 0; x < side; ++x) {
            alpha[y * side + x] = line[x] / 255.0f;
        }
    }
    // Separable: along the lines, then along the columns.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float sum = 0;
            for (int k = -blur; k <= blur; ++k) {
                if (x + k >= 0 && x + k < side) {
                    sum += kernel[k + blur] * alpha[y * side + x + k];
                }
            }
            pass[y * side + x] = sum;
        }
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            float sum = 0;
            for (int k = -blur; k <= blur; ++k) {
                if (y + k >= 0 && y + k < side) {
                    sum += kernel[k + blur] * pass[(y + k) * side + x];
                }
            }
            const float a = sum * color.alphaF();
            line[x]
                = qRgba(qRound(color.red() * a), qRound(color.green() * a), qRound(color.blue() * a), qRound(255 * a));
        }
    }
    return image;
}
