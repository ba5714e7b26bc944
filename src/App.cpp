#include "App.h"

#include "AppContext.h"

#include <QDebug>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_context(new AppContext(this))
{
    qInfo() << QCoreApplication::applicationName() << QCoreApplication::applicationVersion();
}

bool App::initialize()
{
    return m_context->initialize();
}

AppContext* App::context()
{
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    return app ? app->m_context : nullptr;
}
