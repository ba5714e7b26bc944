// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppContext.h"
#include "SharedSettingsFactory.h"

#include <QQmlApplicationEngine>

// Puts in place the pieces of the application context that a test needs, without the whole
// start-up (which shows the tray icon and starts watching the clipboard).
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
    // What the start-up does about updates, with the settings and updater put in place.
    static void checkForUpdateAtStart(AppContext* context) { context->checkForUpdateAtStart(); }
    // The shortcut follows the setting of setSettings() as at start.
    static void followHotkeySetting(AppContext* context, GlobalHotkey* hotkey)
    {
        context->m_hotkey = hotkey;
        context->followHotkeySetting();
    }
    static void setDesktopNotifications(AppContext* context, DesktopNotifications* desktop)
    {
        context->m_desktopNotifications = desktop;
    }
    // The engine of the windows, if one was made.
    static QQmlApplicationEngine* engine(AppContext* context) { return context->m_engine; }
    // The card loads from this document at its next need.
    static void setCardSource(AppContext* context, const QUrl& source)
    {
        context->m_card = nullptr;
        context->m_cardFailed = false;
        context->m_cardSource = source;
    }
};
