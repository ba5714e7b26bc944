// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedSettingsFactory.h"

#include "Settings.h"

SharedSettingsFactory::SharedSettingsFactory(QObject* parent)
    : QObject(parent)
{ }

Settings* SharedSettingsFactory::create(QObject* parent)
{
    auto* settings = new Settings(parent);
    connect(settings, &Settings::changed, this, &SharedSettingsFactory::onSettingChanged);
    connect(settings, &Settings::saveFailed, this, &SharedSettingsFactory::saveFailed);
    m_instances.emplace_back(settings);
    return settings;
}

void SharedSettingsFactory::onSettingChanged()
{
    QObject* origin = sender();
    for (const QPointer<Settings>& instance : m_instances) {
        if (instance.isNull() || instance == origin) {
            continue;
        }
        // Disconnected while it emits, so the relayed change does not come back here.
        disconnect(instance, &Settings::changed, this, &SharedSettingsFactory::onSettingChanged);
        emit instance->changed();
        if (instance.isNull()) {
            continue; // a receiver destroyed it
        }
        connect(instance, &Settings::changed, this, &SharedSettingsFactory::onSettingChanged);
    }
}
