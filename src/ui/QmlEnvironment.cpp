// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QmlEnvironment.h"

#include "BuildConfig.h"
#include "CompositingWatcher.h"
#include "WindowInputShape.h"
#include "WindowPlacement.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QResource>

WindowPlacement* QmlEnvironment::publish(QQmlContext* context, bool updateSourceAvailable)
{
    context->setContextProperty(QStringLiteral("compositor"), new CompositingWatcher(context));
    context->setContextProperty(QStringLiteral("donationPageUrl"),
                                QStringLiteral(CORVALA_DONATION_HOST) + QStringLiteral("/donate"));
    context->setContextProperty(QStringLiteral("updateSourceAvailable"), updateSourceAvailable);
    context->setContextProperty(QStringLiteral("updateCheckBuilt"), bool(CORVALA_UPDATE_CHECK));
    context->setContextProperty(QStringLiteral("windowInputShape"), new WindowInputShape(context));
    auto* placement = new WindowPlacement(context);
    context->setContextProperty(QStringLiteral("windowPlacement"), placement);
    return placement;
}

void QmlEnvironment::warmUpCardFonts()
{
    // Lists the system's fonts first, then adds the theme's.
    registerFonts();
    // Matching a font to the system's configuration and drawing its first glyphs cost the first
    // card some 20 ms: done once, in idle time, with the faces and sizes of the card's texts.
    // Wide enough for the whole sample: glyphs outside the image would be passed over.
    QImage image(800, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QString sample = QStringLiteral("Corvala Link shortened Your link has been shortened successfully Undo "
                                          "https://www.example.com/ 0123456789");
    for (const auto& [pixels, bold] : {std::pair{14, false}, std::pair{13, false}, std::pair{13, true}}) {
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(0, 14, sample);
    }
}

void QmlEnvironment::registerFonts()
{
    static const bool registered = [] {
        // The system's fonts are read first: fonts added to a database not read yet are read a
        // second time, with the system's, at the first text drawn.
        const QStringList families = QFontDatabase().families();
        if (!CORVALA_BUNDLE_FONT) {
            // A distribution's build takes the theme's font from the system's fonts.
            if (!families.contains(QStringLiteral("Roboto"))) {
                qWarning() << "The system has no font Roboto; the windows use another";
                return false;
            }
            return true;
        }
        bool all = true;
        for (const char* file : {":/font/Roboto-Regular.ttf", ":/font/Roboto-Bold.ttf"}) {
            const QString name = QString::fromLatin1(file);
            const QResource resource(name);
            // Read where the executable stores it: a copy would stay in memory for the whole run.
            QByteArray data;
            if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
                data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), int(resource.size()));
            } else {
                QFile font(name);
                if (font.open(QIODevice::ReadOnly)) {
                    data = font.readAll();
                }
            }
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
                qWarning() << "Cannot register the font" << file;
                all = false;
            }
        }
        return all;
    }();
    Q_UNUSED(registered)
}
