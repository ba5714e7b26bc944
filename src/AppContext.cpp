#include "AppContext.h"

#include "App.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

AppContext::AppContext(QObject* parent)
    : QObject(parent)
{ }

void AppContext::initialize()
{
    // The objects of the application are created and connected here as they arrive.
    m_settingsFactory = new SharedSettingsFactory(this);
}

QQmlApplicationEngine* AppContext::createQmlEngine()
{
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    qmlRegisterSingletonType<Settings>("net.corvala", 1, 0, "Settings", settingsSingletonProvider);
    auto* engine = new QQmlApplicationEngine(this);
    m_engine = engine;
    const int scalingRatio = 1;
    qInfo() << "Scaling ratio is" << scalingRatio;
    setSizeProperties(engine->rootContext());
    return engine;
}

void AppContext::setSizeProperties(QQmlContext* context)
{
    for (int i = 0; i < 1024; ++i) {
        context->setContextProperty(QStringLiteral("dp_%1").arg(i), QVariant(i));
    }
}

Settings* AppContext::settings() const
{
    return m_settings;
}

Settings* AppContext::createSettings(QObject* parent)
{
    return m_settingsFactory->create(parent);
}

QQuickWindow* AppContext::rootWindow() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty()) {
        return nullptr;
    }
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}

QQuickWindow* AppContext::notificationPopup() const
{
    QQuickWindow* root = rootWindow();
    if (!root) {
        return nullptr;
    }
    return root->contentItem()->findChild<QQuickWindow*>(QStringLiteral("notification"), Qt::FindDirectChildrenOnly);
}

Updater* AppContext::updater() const
{
    return m_updater;
}

QObject* settingsSingletonProvider(QQmlEngine* engine, QJSEngine* scriptEngine)
{
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    return App::context()->settings();
}
