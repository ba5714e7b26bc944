/*
 * Gives QML the compositing check's result as it stood at the call, and a page address built from
 * a compile-time host.
 */
#include "QmlEnvironment.h"

#include "BuildConfig.h"
#include "CompositingProbe.h"

#include <QQmlContext>

void QmlEnvironment::publish(QQmlContext* context)
{
    context->setContextProperty(QStringLiteral("compositingAvailable"), compositingManagerRunning());
    context->setContextProperty(QStringLiteral("donationPageUrl"),
                                QStringLiteral(CORVALA_DONATION_HOST) + QStringLiteral("/donate"));
}
