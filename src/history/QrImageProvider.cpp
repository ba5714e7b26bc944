// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrImageProvider.h"

#include <QPainter>
#include <QUrl>

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {
// The four modules of white around the code that readers need.
const int QuietZone = 4;
} // namespace

// The Image type makes Qt Quick call requestImage, possibly off the GUI thread; render shares no
// state between calls.
QrImageProvider::QrImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage QrImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The code is square, so the larger side counts; with no size requested, render falls back to
    // one pixel per module.
    const QImage image = render(QUrl::fromPercentEncoding(id.toUtf8()).toUtf8(),
                                std::max(requestedSize.width(), requestedSize.height()));
    if (size) {
        *size = image.size();
    }
    return image;
}

QImage QrImageProvider::render(const QByteArray& text, int side)
{
    // Version 0 lets libqrencode pick the smallest symbol that holds the bytes; the deleter frees
    // it on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        return QImage();
    }
    const int modules = code->width + 2 * QuietZone;
    // Rounds down: 21 modules plus the quiet zone make 29, so side 200 gives scale 6 and 174
    // pixels; below 29 the scale stays 1 and the image exceeds `side`.
    const int scale = std::max(1, side / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each byte is the module's colour.
            if (code->data[y * code->width + x] & 1) {
                painter.fillRect((x + QuietZone) * scale, (y + QuietZone) * scale, scale, scale, Qt::black);
            }
        }
    }
    return image;
}
