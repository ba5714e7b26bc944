// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickImageProvider>

// "image://qr/<percent-encoded text>": the text as a QR code, black modules on white with the
// quiet zone, each module a whole number of pixels so it stays sharp at any scale factor.
class QrImageProvider : public QQuickImageProvider
{
public:
    QrImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The code of `text` at least `side` pixels wide when it fits; a null image when it cannot be encoded.
    static QImage render(const QByteArray& text, int side);
};
