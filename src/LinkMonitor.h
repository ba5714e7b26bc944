// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClipboardReader.h"
#include "HttpsClient.h"
#include "LinkCleaner.h"
#include "Shortener.h"
#include "ShorteningError.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class ClipboardOwnerWatch;
class HistoryStore;
class QMimeData;
class Quota;
class Settings;
class ShortenerService;
class WaylandClipboard;

// Watches for copied links that match the user's patterns and replaces them on the clipboard with
// their short form. A copy is examined when the clipboard reports a change, and the latest copy
// made during a request once the request has ended.
class LinkMonitor : public QObject
{
    Q_OBJECT

public:
    // Longest clipboard text, in UTF-16 code units, that is considered.
    static constexpr int MaxTextLength = 2083;

    // How a shortening the user asked for ended.
    enum class OnDemandOutcome {
        // The short link is on the clipboard.
        Shortened,
        NoLink,
        AlreadyShort,
        // Another request is under way.
        Busy,
        Secret,
        // The request failed, or the clipboard changed before the short link could replace it.
        Failed,
    };
    using OnDemandReply = std::function<void(OnDemandOutcome)>;

    // What a copy needs to know of one network interface.
    struct Interface
    {
        QNetworkInterface::InterfaceFlags flags;
        int addresses = 0;
    };

    // Takes `settings` and `client` as its children. `history` is where shortenings are recorded
    // and looked up (none: every link is sent); `service` is the one in effect at start.
    LinkMonitor(Settings* settings,
                HttpsClient* client,
                HistoryStore* history,
                std::unique_ptr<ShortenerService> service);
    ~LinkMonitor() override;

    // True when some interface could carry a request: up, running, not the loopback, with an
    // address. Looked at again only after the kernel reported a change (see NetworkWatch).
    static bool networkUsable(const QVector<Interface>& interfaces);
    // Replaces the look at the machine's interfaces, for tests.
    void setNetworkCheck(std::function<bool()> check);

    // Starts and stops watching the clipboard: the compositor's where it tells of every copy,
    // Qt's otherwise. True when the watch changed.
    bool start();
    bool stop();

    // Takes effect for the next copy.
    void setService(std::unique_ptr<ShortenerService> service);
    // The services patterns may name, by their identifier; a pattern that names none of them, or
    // none at all, uses the service of setService(). Takes effect for the next copy.
    void setPatternServices(QHash<QString, std::shared_ptr<ShortenerService>> services);
    // From now on the clipboard is watched, read and set through the Wayland compositor's
    // data-control; none: through Qt and the X server.
    void setWaylandClipboard(WaylandClipboard* clipboard);
    WaylandClipboard* waylandClipboard() const;

    // True when a password manager marked the data as a secret: it is never examined.
    static bool isSecret(const QMimeData* data);
    // True when `url` is a short link already: on a host of the service's short links, or one the history holds.
    bool isShortLink(const QUrl& url) const;
    // The long link of the most recent shortening (this run's, else the history's), empty when none.
    QString lastOriginal() const;
    // The quota as the window shows it: requests that may still be sent, and when the next one may.
    int requestsLeft();
    QDateTime nextRequestFreeAt();
    // While the service is not ready (its key is still being read), a clipboard change is left
    // unread; becoming ready looks at the clipboard again.
    void setServiceReady(bool ready);

signals:
    void linkClipped(QUrl shortLink);
    // A link no pattern takes lost its tracking on the clipboard, with no request.
    void linkCleaned(QString cleaned);
    void error(const ShorteningError& error);
    // A link passed every check and its request is being built: requestStarted follows unless the
    // service refuses it.
    void requestComing();
    // A request to the service leaves; requestEnded follows once it is over.
    void requestStarted();
    // A request is over and the monitor takes the next copy: copies made meanwhile were passed over.
    void requestEnded();

public slots:
    void tryShortenClipboardAsync();
    // After a request: looks at the clipboard again when it changed meanwhile.
    void examineCopiesMadeDuringRequest();
    // Shortens the link on the clipboard whether a pattern matches or not; says why when it cannot.
    void shortenClipboardNow();
    // The same, and `reply` learns how it ended: once the short link is on the clipboard, or why
    // not. Asked while the clipboard is read for an earlier such request, it joins that one.
    void shortenClipboardNowAndTell(OnDemandReply reply);
    // Puts `text` on the clipboard as the monitor's own write, so it is not shortened.
    void copyWithoutShortening(const QString& text);
    // Puts the long link of the most recent shortening back on the clipboard.
    void restoreOriginal();
    // The network may have come back: a link that waited for it is shortened if the clipboard
    // still holds it.
    void networkChanged();

protected:
    // True exactly when a request is now in flight.
    // `onDemand`: asked for by the user, so no pattern needs to match and every refusal is told.
    bool tryShortenTextAsync(QString text, bool onDemand = false);
    // Puts `shortUrl` on the clipboard unless someone copied something else since the link was
    // read; `done` learns which, at once or once the clipboard has been read back.
    void replaceClipboard(const QString& replacement, std::function<void(bool replaced)> done);
    // `link`: the long link the error is about, if any.
    // What the user reads when the quota is used up: what happened and when it frees up.
    QString quotaReachedDetail();
    void emitError(ShorteningError error, const QString& link = QString());

private:
    QList<QMetaObject::Connection> m_watch;

    void handleOutcome(const ShortenerService& service, const Shortener::Outcome& outcome);
    // The link without its tracking, as the user's settings want it.
    QString cleaned(const QString& link);
    // Puts `cleaned` on the clipboard in place of `copied`, which no pattern takes.
    void replaceWithCleaned(const QString& copied, const QString& cleaned);
    bool isShortLinkOf(const QUrl& url, const ShortenerService& service) const;
    void finishRequest();
    // The count of the request just over goes to disk after the link is served: the record's
    // flush on a thread of its own, the counters once it is done. Waited for before the next
    // request is counted, so a crash loses at most the last count, never more.
    void makeQuotaDurableLater();
    void makeQuotaDurable();
    // Looks at what a read of the clipboard found, after a change.
    void examineClipboard(const ClipboardReader::Content& content);
    void shortenContentNow(const ClipboardReader::Content& content);
    // Tells every caller waiting on the shortening asked for; the next one starts afresh.
    void answerOnDemand(OnDemandOutcome outcome);
    // Reads the clipboard and hands its content to `then`: from the Wayland compositor when it is
    // watched there, else from the X server's owner (both later, from the event loop), else at
    // once through QClipboard where no owner is waited for.
    void readClipboardThen(std::function<void(const ClipboardReader::Content&)> then);
    // Where Qt reads without waiting: this process owns the clipboard, or there is no X server.
    ClipboardReader::Content readClipboardThroughQt();
    // From now on, another copy counts as a change of the clipboard.
    void markClipboard();
    bool clipboardChangedSinceMark();
    // Sets the clipboard as the monitor's own write: the change it causes is not examined.
    void writeClipboard(const QString& text);

    // Shared with the request in flight, which is read by the service that made it.
    std::shared_ptr<ShortenerService> m_service;
    QString m_lastClipboardText;
    bool m_requestPending = false;
    // The clipboard is being read for a shortening the user asked for: the next read to end, this
    // one or one that superseded it, serves it.
    bool m_onDemandReading = false;
    // Those waiting to learn how the shortening asked for ends.
    std::vector<OnDemandReply> m_onDemandReplies;
    // The clipboard changed while a request was in flight.
    bool m_changedDuringRequest = false;
    // Inside the monitor's own clipboard write, whose change signal comes at once.
    bool m_writingClipboard = false;
    bool m_serviceReady = true;
    std::function<bool()> m_networkCheck;
    // The link copied or asked for while offline, until the network is back or another comes.
    QString m_waitingForNetwork;
    HttpsClient* m_client = nullptr;
    Shortener m_shortener;
    QString m_lastError;
    QPointer<HistoryStore> m_history;
    // The link of the request in flight, as sent and as copied.
    QString m_pendingLongText;
    QString m_pendingCopiedText;
    QHash<QString, std::shared_ptr<ShortenerService>> m_patternServices;
    // The built-in rules with the user's extra names, made again only when the names change.
    LinkCleaner m_cleaner = LinkCleaner::builtIn();
    QString m_cleanerExtraNames;
    QString m_lastOriginal;
    Settings* m_settings = nullptr;
    std::unique_ptr<Quota> m_quota;
    // Released by each flush of the disk thread once it is done; destroyed after the thread.
    QSemaphore m_flushed;
    int m_flushesPending = 0;
    QThreadPool m_diskThread;
    bool m_countersUnsaved = false;
    std::unique_ptr<ClipboardOwnerWatch> m_ownerWatch;
    std::unique_ptr<ClipboardReader> m_reader;
    QPointer<WaylandClipboard> m_wayland;
};
