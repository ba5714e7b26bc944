// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayMenu.h"

#include "Settings.h"
#include "SharedSettingsFactory.h"

// Builds the menu in its constructor and turns most choices into signals of its own; the
// shortening switch instead writes straight to the settings. The changed signal of those settings
// then refreshes both the switch's check mark and whether the pause can be chosen. The recent
// links are rebuilt on each call to setRecentLinks, which replaces their actions between the
// section header and History.
TrayMenu::TrayMenu(SharedSettingsFactory* settingsFactory, QWidget* parent)
    : QMenu(parent)
    , m_settings(settingsFactory->create(this))
    , m_open(addAction(tr("Open Corvala")))
    , m_switch(addAction(tr("Shorten links")))
    , m_shorten(addAction(tr("Shorten link on clipboard")))
    , m_restore(addAction(tr("Restore original link")))
{
    // Beside the switch it pauses.
    m_pause = new QAction(tr("Pause for 1 hour"), this);
    // The initializer list has already added m_shorten, so the pause has to be inserted before it;
    // addAction would put it at the end.
    insertAction(m_shorten, m_pause);
    m_recentSection = addSection(tr("Recent short links"));
    m_history = addAction(tr("History"));
    m_settingsScreen = addAction(tr("Settings"));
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
    connect(m_pause, &QAction::triggered, this, &TrayMenu::pauseRequested);
    connect(m_history, &QAction::triggered, this, &TrayMenu::historyRequested);
    connect(m_settingsScreen, &QAction::triggered, this, &TrayMenu::settingsRequested);
    // Only while shortening is on is there something to pause.
    m_pause->setEnabled(m_settings->shorteningEnabled());
    connect(m_settings, &Settings::changed, this, [this] { m_pause->setEnabled(m_settings->shorteningEnabled()); });
    // An empty list hides the section header until links arrive, so this call needs
    // m_recentSection to exist.
    setRecentLinks({});
    connect(m_quit, &QAction::triggered, this, &TrayMenu::quitRequested);
}

void TrayMenu::setRestoreAvailable(bool available)
{
    m_restore->setEnabled(available);
}

void TrayMenu::setRecentLinks(const QStringList& links)
{
    // Deleting an action also takes it out of the menu; the list must then be cleared, as it would
    // hold dangling pointers.
    qDeleteAll(m_recent);
    m_recent.clear();
    for (const QString& link : links.mid(0, RecentLinks)) {
        auto* action = new QAction(link, this);
        // A link is no mnemonic: "&" stays as it is.
        action->setText(QString(link).replace(QLatin1Char('&'), QLatin1String("&&")));
        // Captures the unescaped link: one shown from "a&&b" is copied as "a&b".
        connect(action, &QAction::triggered, this, [this, link] { emit copyRequested(link); });
        // Inserting each one directly before History keeps the order of the list.
        insertAction(m_history, action);
        m_recent.append(action);
    }
    m_recentSection->setVisible(!m_recent.isEmpty());
}
