#include "QmlEnvironment.h"

#include "BuildConfig.h"
#include "CompositingWatcher.h"
#include "DeploymentConfig.h"
#include "WindowInputShape.h"
#include "WindowPlacement.h"

#include <QQmlContext>

void QmlEnvironment::publish(QQmlContext* context)
{
    context->setContextProperty(QStringLiteral("compositor"), new CompositingWatcher(context));
    context->setContextProperty(QStringLiteral("donationPageUrl"),
                                QStringLiteral(CORVALA_DONATION_HOST) + QStringLiteral("/donate"));
    context->setContextProperty(QStringLiteral("updateSourceAvailable"),
                                !DeploymentConfig::current().appcastUrl.isEmpty());
    context->setContextProperty(QStringLiteral("windowInputShape"), new WindowInputShape(context));
    context->setContextProperty(QStringLiteral("windowPlacement"), new WindowPlacement(context));
}
