// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class CardSink;
class QUrl;
class Settings;
struct ShorteningError;
struct Version;

// Turns application events into notifications with fixed texts, when the user wants them.
class CardComposer : public QObject
{
    Q_OBJECT

public:
    // Asks `settings`, which must outlive it, whether the user wants notifications.
    CardComposer(Settings* settings, QObject* parent);

    void setSender(CardSink* sender);

    // The heading of the card of a link that was not shortened.
    static QString shorteningErrorHeading();

public slots:
    // The button of the card runs `undoFn`.
    void notifyClipboardShortened(const QUrl& shortLink, std::function<void()> undoFn);
    // A link no pattern takes lost its tracking on the clipboard; `undoFn` puts the copy back.
    void notifyLinkCleaned(const QString& cleaned, std::function<void()> undoFn);
    void notifyUpdateFound(const Version& version, std::function<void()> actionFn);
    void notifyUpdateNotFound();
    void notifyUpdateDownloaded(std::function<void()> actionFn);
    // With `actionText`, clicking the card runs `actionFn`.
    void notifyError(const QString& title,
                     const QString& error,
                     const QString& actionText = QString(),
                     std::function<void()> actionFn = {});
    void notifySettingsNotSaved(const QString& reason);
    // A neutral card: nothing failed, the user is only told.
    void notifyInformation(const QString& title, const QString& message);
    // What "Restore original link" did: put the original back, or found none.
    void notifyRestored(bool restored);
    // A link that was not shortened (a notice when there was nothing to shorten); where the user
    // can set the service right (a missing or refused key, ...), clicking the card runs
    // `chooseService`.
    void notifyShorteningError(const ShorteningError& error, std::function<void()> chooseService);
    // The first start without a usable service: says where Corvala is, and clicking the card runs
    // `chooseService`.
    void notifyFirstStart(std::function<void()> chooseService);

private:
    bool canNotify() const;

    CardSink* m_sender = nullptr;
    Settings* m_settings = nullptr;
};
