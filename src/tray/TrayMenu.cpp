// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayMenu.h"

#include "Settings.h"
#include "SharedSettingsFactory.h"

TrayMenu::TrayMenu(SharedSettingsFactory* settingsFactory, QWidget* parent)
    : QMenu(parent)
    , m_settings(settingsFactory->create(this))
    , m_open(addAction(tr("Open Corvala")))
    , m_switch(addAction(tr("Shorten links")))
    , m_shorten(addAction(tr("Shorten link on clipboard")))
    , m_restore(addAction(tr("Restore original link")))
{
    addSeparator();
    m_quit = addAction(tr("Quit"));

    m_switch->setCheckable(true);
    m_switch->setChecked(m_settings->shorteningEnabled());
    // triggered, not toggled: only the user's choice is written, never the echo of a change.
    connect(m_switch, &QAction::triggered, m_settings, &Settings::setShorteningEnabled);
    connect(m_settings, &Settings::changed, this, [this] { m_switch->setChecked(m_settings->shorteningEnabled()); });
    setRestoreAvailable(false);

    connect(m_open, &QAction::triggered, this, &TrayMenu::openRequested);
    connect(m_shorten, &QAction::triggered, this, &TrayMenu::shortenRequested);
    connect(m_restore, &QAction::triggered, this, &TrayMenu::restoreRequested);
    connect(m_quit, &QAction::triggered, this, &TrayMenu::quitRequested);
}

void TrayMenu::setRestoreAvailable(bool available)
{
    m_restore->setEnabled(available);
}
