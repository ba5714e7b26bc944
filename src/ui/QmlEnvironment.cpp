#include "QmlEnvironment.h"

#include "BuildConfig.h"
#include "CompositingWatcher.h"
#include "WindowInputShape.h"
#include "WindowPlacement.h"

#include <QDebug>
#include <QFontDatabase>
#include <QQmlContext>

WindowPlacement* QmlEnvironment::publish(QQmlContext* context, bool updateSourceAvailable)
{
    context->setContextProperty(QStringLiteral("compositor"), new CompositingWatcher(context));
    context->setContextProperty(QStringLiteral("donationPageUrl"),
                                QStringLiteral(CORVALA_DONATION_HOST) + QStringLiteral("/donate"));
    context->setContextProperty(QStringLiteral("updateSourceAvailable"), updateSourceAvailable);
    context->setContextProperty(QStringLiteral("windowInputShape"), new WindowInputShape(context));
    auto* placement = new WindowPlacement(context);
    context->setContextProperty(QStringLiteral("windowPlacement"), placement);
    return placement;
}

void QmlEnvironment::registerFonts()
{
    static const bool registered = [] {
        bool all = true;
        for (const char* file : {":/font/Roboto-Regular.ttf", ":/font/Roboto-Medium.ttf", ":/font/Roboto-Bold.ttf"}) {
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
                qWarning() << "Cannot register the font" << file;
                all = false;
            }
        }
        return all;
    }();
    Q_UNUSED(registered)
}
