#pragma once

#include "AppContext.h"
#include "SharedSettingsFactory.h"

// Puts in place the pieces of the application context that a test needs, without the whole
// start-up (which loads the main window and shows the tray icon).
class AppContextAccess
{
public:
    static SharedSettingsFactory* createSettingsFactory(AppContext* context)
    {
        context->m_settingsFactory = new SharedSettingsFactory(context);
        return context->m_settingsFactory;
    }
    static SharedSettingsFactory* settingsFactory(AppContext* context) { return context->m_settingsFactory; }
    static void setSettings(AppContext* context, Settings* settings) { context->m_settings = settings; }
    static void setUpdater(AppContext* context, Updater* updater) { context->m_updater = updater; }
};
