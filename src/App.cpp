// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "App.h"

#include "AppContext.h"

#include <QDebug>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_context(new AppContext(this))
{
    qInfo() << QCoreApplication::applicationName() << QCoreApplication::applicationVersion();
}

App::~App()
{
    // The context's objects (the tray icon above all) must go while the application object is
    // still whole: as a plain child it would be deleted after the window system is torn down.
    delete m_context;
    m_context = nullptr;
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
