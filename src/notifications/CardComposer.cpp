// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardComposer.h"

#include "CardSink.h"
#include "Settings.h"
#include "ShorteningError.h"
#include "Version.h"

#include <QUrl>

CardComposer::CardComposer(Settings* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{ }

void CardComposer::setSender(CardSink* sender)
{
    m_sender = sender;
}

QString CardComposer::shorteningErrorHeading()
{
    return tr("Shortening error");
}

bool CardComposer::canNotify() const
{
    // Every instance reads the one store of the process: a change of the switch applies to the
    // very next notification.
    const bool enabled = m_settings->notificationsEnabled();
    return enabled && m_sender;
}

void CardComposer::notifyClipboardShortened(const QUrl& shortLink, std::function<void()> undoFn)
{
    if (!canNotify()) {
        return;
    }
    Notification notification{
        tr("Link shortened"), tr("Your link has been shortened successfully"), tr("Undo"), std::move(undoFn)};
    notification.link = shortLink.toString();
    notification.buttonOnly = true;
    notification.actionHint = tr("To undo, choose “Restore original link” in Corvala's tray menu.");
    m_sender->sendNotification(notification);
}

void CardComposer::notifyLinkCleaned(const QString& cleaned, std::function<void()> undoFn)
{
    if (!canNotify()) {
        return;
    }
    Notification notification{tr("Tracking removed"),
                              tr("The link on the clipboard no longer carries tracking"),
                              tr("Undo"),
                              std::move(undoFn)};
    notification.link = cleaned;
    notification.buttonOnly = true;
    m_sender->sendNotification(notification);
}

void CardComposer::notifyUpdateFound(const Version& version, std::function<void()> actionFn)
{
    if (!canNotify()) {
        return;
    }
    m_sender->sendNotification(
        {tr("Update found"), tr("Found new version %1.").arg(version.name), tr("Update"), std::move(actionFn)});
}

void CardComposer::notifyUpdateNotFound()
{
    if (!canNotify()) {
        return;
    }
    m_sender->sendNotification(
        {tr("No updates found"), tr("No updates found, current version is the newest one."), QString(), {}});
}

void CardComposer::notifyUpdateDownloaded(std::function<void()> actionFn)
{
    if (!canNotify()) {
        return;
    }
    m_sender->sendNotification({tr("Update downloaded"),
                                tr("Downloaded new version, please restart the application."),
                                tr("Restart"),
                                std::move(actionFn)});
}

void CardComposer::notifyError(const QString& title,
                               const QString& error,
                               const QString& actionText,
                               std::function<void()> actionFn)
{
    if (!canNotify()) {
        return;
    }
    // The error text is shown as it came: it is never a template.
    m_sender->sendNotification({title, error, actionText, std::move(actionFn), Notification::Kind::Error});
}

void CardComposer::notifyInformation(const QString& title, const QString& message)
{
    if (!canNotify()) {
        return;
    }
    m_sender->sendNotification({title, message, QString(), {}, Notification::Kind::Information});
}

void CardComposer::notifyRestored(bool restored)
{
    if (!canNotify()) {
        return;
    }
    if (restored) {
        notifyInformation(tr("Restored"), tr("The original link is back on the clipboard."));
    } else {
        notifyInformation(tr("Nothing to restore"), tr("No link has been shortened yet."));
    }
}

void CardComposer::notifyShorteningError(const ShorteningError& error, std::function<void()> chooseService)
{
    if (!canNotify()) {
        return;
    }
    if (error.kind == ShorteningError::Kind::Clipboard) {
        // Nothing failed: there was nothing to do.
        notifyInformation(tr("Nothing to shorten"), error.detail);
        return;
    }
    Notification notification{shorteningErrorHeading(), error.detail, QString(), {}, Notification::Kind::Error};
    switch (error.remedy) {
    case ShorteningError::Remedy::ChooseService:
        notification.actionText = tr("Choose service");
        notification.action = std::move(chooseService);
        notification.actionHint = tr("Open Corvala's window to choose the service.");
        break;
    case ShorteningError::Remedy::CheckKey:
        notification.actionText = tr("Check key");
        notification.action = std::move(chooseService);
        notification.actionHint = tr("Open Corvala's window to check the service's key.");
        break;
    case ShorteningError::Remedy::None:
        break;
    }
    notification.link = error.link;
    m_sender->sendNotification(notification);
}

void CardComposer::notifyFirstStart(std::function<void()> chooseService)
{
    if (!canNotify()) {
        return;
    }
    Notification notification{tr("Welcome to Corvala"),
                              tr("Corvala runs in the tray. Choose a shortening service to begin."),
                              tr("Choose service"),
                              std::move(chooseService)};
    notification.actionHint = tr("Open Corvala's window to choose the service.");
    m_sender->sendNotification(notification);
}

void CardComposer::notifySettingsNotSaved(const QString& reason)
{
    if (!canNotify()) {
        return;
    }
    m_sender->sendNotification(
        {tr("Settings not saved"), tr("Corvala cannot save its settings: %1").arg(reason), QString(), {}});
}
