// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkMonitor.h"

#include "ClipboardOwnerWatch.h"
#include "HistoryStore.h"
#include "NetworkWatch.h"
#include "Pattern.h"
#include "Quota.h"
#include "Settings.h"
#include "ShortenerService.h"
#include "WaylandClipboard.h"

#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QThread>

#include <algorithm>

LinkMonitor::LinkMonitor(Settings* settings,
                         HttpsClient* client,
                         HistoryStore* history,
                         std::unique_ptr<ShortenerService> service)
    : QObject(nullptr)
    , m_service(std::move(service))
    , m_client(client)
    , m_shortener(client)
    , m_history(history)
    , m_settings(settings)
    , m_quota(std::make_unique<Quota>(m_settings, Quota::defaultRecordPath(), &QDateTime::currentSecsSinceEpoch))
    , m_ownerWatch(std::make_unique<ClipboardOwnerWatch>())
    , m_reader(std::make_unique<ClipboardReader>())
{
    // Errors are signalled by value, also across queued connections and to signal spies.
    qRegisterMetaType<ShorteningError>();
    auto watch = std::make_shared<NetworkWatch>([] {
        QVector<Interface> interfaces;
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            interfaces.append({interface.flags(), interface.addressEntries().size()});
        }
        return networkUsable(interfaces);
    });
    m_networkCheck = [watch] { return watch->usable(); };
    connect(watch.get(), &NetworkWatch::changed, this, &LinkMonitor::networkChanged);
    m_client->setParent(this);
    m_settings->setParent(this);
    // One thread that waits for the disk, kept without a timer of its own: idle, it sleeps.
    m_diskThread.setMaxThreadCount(1);
    m_diskThread.setExpiryTimeout(-1);
    // A link already on the clipboard at start is not shortened. Read without waiting on its
    // owner; a copy made meanwhile supersedes this read and is examined as any other.
    readClipboardThen([this](const ClipboardReader::Content& content) {
        if (!content.own && !content.secret && !content.notText && !content.tooLong) {
            m_lastClipboardText = content.text;
        }
    });
}

LinkMonitor::~LinkMonitor()
{
    makeQuotaDurable();
}

bool LinkMonitor::networkUsable(const QVector<Interface>& interfaces)
{
    const QNetworkInterface::InterfaceFlags needed = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    return std::any_of(interfaces.begin(), interfaces.end(), [needed](const Interface& interface) {
        return (interface.flags & needed) == needed && !interface.flags.testFlag(QNetworkInterface::IsLoopBack)
            && interface.addresses > 0;
    });
}

void LinkMonitor::setNetworkCheck(std::function<bool()> check)
{
    m_networkCheck = std::move(check);
}

void LinkMonitor::setService(std::unique_ptr<ShortenerService> service)
{
    m_service = std::move(service);
}

void LinkMonitor::setPatternServices(QHash<QString, std::shared_ptr<ShortenerService>> services)
{
    m_patternServices = std::move(services);
}

void LinkMonitor::setWaylandClipboard(WaylandClipboard* clipboard)
{
    // The watch follows the clipboard it is told about.
    const bool watching = stop();
    m_wayland = clipboard;
    if (watching) {
        start();
    }
}

WaylandClipboard* LinkMonitor::waylandClipboard() const
{
    return m_wayland;
}

bool LinkMonitor::isSecret(const QMimeData* data)
{
    return data && data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

bool LinkMonitor::isShortLink(const QUrl& url) const
{
    return isShortLinkOf(url, *m_service);
}

bool LinkMonitor::isShortLinkOf(const QUrl& url, const ShortenerService& service) const
{
    const QString host = url.host().toLower();
    if (service.shortLinkHosts().contains(host) || m_service->shortLinkHosts().contains(host)) {
        return true;
    }
    return m_history && m_history->isShortLink(url.toString());
}

QString LinkMonitor::cleaned(const QString& link)
{
    if (!m_settings->cleanLinksEnabled()) {
        return link;
    }
    const QString extraNames = m_settings->cleanExtraParameters();
    if (extraNames != m_cleanerExtraNames) {
        m_cleanerExtraNames = extraNames;
        m_cleaner = LinkCleaner::builtIn();
        m_cleaner.setExtraParameters(LinkCleaner::parseNames(extraNames));
    }
    return m_cleaner.clean(link);
}

void LinkMonitor::replaceWithCleaned(const QString& copied, const QString& cleaned)
{
    qInfo() << "Tracking removed from a link no pattern takes.";
    replaceClipboard(cleaned, [this, copied, cleaned](bool replaced) {
        if (replaced) {
            m_lastOriginal = copied;
            emit linkCleaned(cleaned);
        }
    });
}

QString LinkMonitor::lastOriginal() const
{
    if (!m_lastOriginal.isEmpty() || !m_history) {
        return m_lastOriginal;
    }
    // What the user copied, where cleaning changed it.
    const HistoryEntry latest = m_history->latest();
    return latest.copiedText.isEmpty() ? latest.longUrl : latest.copiedText;
}

void LinkMonitor::copyWithoutShortening(const QString& text)
{
    writeClipboard(text);
}

void LinkMonitor::restoreOriginal()
{
    const QString original = lastOriginal();
    if (!original.isEmpty()) {
        qInfo() << "Restoring the original link.";
        copyWithoutShortening(original);
    }
}

void LinkMonitor::shortenClipboardNow()
{
    shortenClipboardNowAndTell(nullptr);
}

void LinkMonitor::shortenClipboardNowAndTell(OnDemandReply reply)
{
    if (m_requestPending) {
        qInfo() << "Shortening asked for while a request is under way; not started.";
        if (reply) {
            reply(OnDemandOutcome::Busy);
        }
        return;
    }
    if (reply) {
        m_onDemandReplies.push_back(std::move(reply));
    }
    // A second read would supersede the one under way while its owner is still writing.
    if (m_onDemandReading) {
        return;
    }
    m_onDemandReading = true;
    readClipboardThen([](const ClipboardReader::Content&) {});
}

void LinkMonitor::answerOnDemand(OnDemandOutcome outcome)
{
    // Taken first: a reply may ask again.
    std::vector<OnDemandReply> replies;
    replies.swap(m_onDemandReplies);
    for (const OnDemandReply& reply : replies) {
        reply(outcome);
    }
}

void LinkMonitor::shortenContentNow(const ClipboardReader::Content& content)
{
    if (m_requestPending) {
        qInfo() << "Shortening asked for while a request is under way; not started.";
        answerOnDemand(OnDemandOutcome::Busy);
        return;
    }
    if (content.secret) {
        answerOnDemand(OnDemandOutcome::Secret);
        return;
    }
    // The own write on the clipboard is the text last written.
    const QString text = content.own ? m_lastClipboardText : content.text;
    markClipboard();
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (content.tooLong || !url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        emitError({ShorteningError::Kind::Clipboard, tr("There is no link on the clipboard to shorten.")});
        answerOnDemand(OnDemandOutcome::NoLink);
        return;
    }
    qInfo() << "Shortening the clipboard on demand.";
    m_lastClipboardText = text;
    m_requestPending = tryShortenTextAsync(text.trimmed(), true);
}

void LinkMonitor::networkChanged()
{
    if (m_waitingForNetwork.isEmpty() || m_requestPending || !m_networkCheck()) {
        return;
    }
    qInfo() << "The network is back; looking at the link that waited for it.";
    readClipboardThen([this](const ClipboardReader::Content& content) {
        const QString waiting = m_waitingForNetwork;
        if (m_requestPending || waiting.isEmpty() || !m_networkCheck()) {
            return;
        }
        m_waitingForNetwork.clear();
        // Only while the clipboard still holds it: a later copy is the user's new choice.
        if (content.own || content.secret || content.notText || content.text.trimmed() != waiting) {
            return;
        }
        markClipboard();
        m_lastClipboardText = content.text;
        m_requestPending = tryShortenTextAsync(waiting, true);
    });
}

void LinkMonitor::setServiceReady(bool ready)
{
    m_serviceReady = ready;
    if (ready) {
        tryShortenClipboardAsync();
    }
}

void LinkMonitor::writeClipboard(const QString& text)
{
    // Set first, so the change this write causes is recognised as the monitor's own.
    m_lastClipboardText = text;
    if (m_wayland) {
        m_wayland->write(text);
        return;
    }
    // Reading back what was just written would cost round trips to the X server at every link.
    m_writingClipboard = true;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    m_writingClipboard = false;
}

void LinkMonitor::examineCopiesMadeDuringRequest()
{
    if (m_changedDuringRequest) {
        m_changedDuringRequest = false;
        tryShortenClipboardAsync();
    }
}

void LinkMonitor::tryShortenClipboardAsync()
{
    if (m_writingClipboard) {
        return;
    }
    if (m_requestPending) {
        m_changedDuringRequest = true;
        return;
    }
    if (!m_serviceReady) {
        return;
    }
    if (!m_settings->shorteningEnabled()) {
        return;
    }
    readClipboardThen([this](const ClipboardReader::Content& content) { examineClipboard(content); });
}

void LinkMonitor::examineClipboard(const ClipboardReader::Content& content)
{
    // A request may have started while the clipboard was read.
    if (m_requestPending) {
        m_changedDuringRequest = true;
        return;
    }
    // A password is neither compared, nor remembered, nor logged; the own write is not examined;
    // what is not text is no link.
    if (content.own || content.secret || content.notText || (content.text.isEmpty() && !content.tooLong)) {
        return;
    }
    const QString& text = content.text;
    markClipboard();
    if (content.tooLong || text == m_lastClipboardText) {
        return;
    }

    qInfo() << "Clipboard text differs from previous, trying to shorten it.";
    m_lastClipboardText = text;
    m_requestPending = tryShortenTextAsync(text.trimmed());
}

bool LinkMonitor::tryShortenTextAsync(QString text, bool onDemand)
{
    if (!QUrl(text, QUrl::StrictMode).isValid()) {
        if (onDemand) {
            answerOnDemand(OnDemandOutcome::NoLink);
        }
        return false;
    }
    qInfo() << "Clipboard update is verified as a correct URL.";
    // Matched, looked up and sent without its tracking; the copied text is kept for the history
    // and for putting back.
    const QString copied = text;
    text = cleaned(copied);
    if (text != copied) {
        qInfo() << "Tracking removed from the link.";
    }
    const QUrl url(text, QUrl::StrictMode);
    // Read once per change, not once per pattern: each read opens the store (about 60 us), which
    // made a scan of 1000 patterns take some 50 ms. Nothing can change the switch during the scan.
    const bool withSubdomains = !m_settings->subdomainsDisabled();
    const Pattern* exclusion = nullptr;
    const Pattern* matched = findMatch(m_settings->patterns(), text, withSubdomains, &exclusion);
    if (exclusion) {
        qInfo() << "Excluded by pattern:" << exclusion->pattern();
        if (onDemand) {
            emitError({ShorteningError::Kind::Clipboard,
                       tr("The link on the clipboard is excluded by the pattern %1.").arg(exclusion->pattern())});
            answerOnDemand(OnDemandOutcome::Failed);
            return false;
        }
    }
    if (!matched && !onDemand) {
        if (text != copied && m_settings->cleanUnshortenedEnabled()) {
            replaceWithCleaned(copied, text);
        }
        return false;
    }
    std::shared_ptr<ShortenerService> service = m_service;
    if (matched) {
        qInfo() << "Matched pattern:" << matched->toString();
        const QString named = m_settings->patternService(matched->pattern());
        if (!named.isEmpty()) {
            const auto found = m_patternServices.constFind(named);
            if (found != m_patternServices.constEnd() && found.value()) {
                service = found.value();
            } else {
                qWarning() << "The service the pattern names is not set up; the default is used:" << named;
            }
        }
    }
    // After the patterns: most copies match none, and this asks the history.
    if (isShortLinkOf(url, *service)) {
        qInfo() << "The link is short already; not sent.";
        if (onDemand) {
            emitError({ShorteningError::Kind::Clipboard, tr("The link on the clipboard is short already.")});
            answerOnDemand(OnDemandOutcome::AlreadyShort);
        }
        return false;
    }

    if (m_history) {
        const QString stored = m_history->findShortLink(text, service->name(), service->origin());
        if (!stored.isEmpty()) {
            qInfo() << "Reusing short link from history";
            replaceClipboard(stored, [this, copied, stored](bool replaced) {
                if (replaced) {
                    m_lastOriginal = copied;
                    emit linkClipped(QUrl(stored));
                }
                answerOnDemand(replaced ? OnDemandOutcome::Shortened : OnDemandOutcome::Failed);
            });
            return false;
        }
    }

    // Without a network a request would only fail, and cost a query. Said, not dropped: the link
    // is shortened once the network is back, if the clipboard still holds it.
    if (!m_networkCheck()) {
        // As copied: that is what the clipboard holds when the network is back.
        m_waitingForNetwork = copied;
        emitError({ShorteningError::Kind::Connection, tr("Offline: the link was not shortened")}, text);
        answerOnDemand(OnDemandOutcome::Failed);
        return false;
    }

    if (m_quota->left() == 0) {
        emitError({ShorteningError::Kind::Quota, quotaReachedDetail()}, text);
        answerOnDemand(OnDemandOutcome::Failed);
        return false;
    }

    qInfo() << "Spam filter passed.";
    qInfo() << "Shortening URL";
    emit requestComing();
    auto request = Shortener::request(*service, url);
    if (const ShorteningError* refused = std::get_if<ShorteningError>(&request)) {
        emitError(*refused, text);
        answerOnDemand(OnDemandOutcome::Failed);
        return false;
    }

    // The query counts from the moment it is sent, whatever its outcome, and is recorded before it
    // leaves, so a crash never gives it back; one the client refuses before sending costs nothing,
    // and its error comes all the same. The count is made durable once the request is over.
    m_pendingLongText = text;
    m_pendingCopiedText = copied;
    makeQuotaDurable();
    if (!m_quota->take()) {
        emitError({ShorteningError::Kind::Quota, quotaReachedDetail()}, text);
        answerOnDemand(OnDemandOutcome::Failed);
        return false;
    }
    emit requestStarted();
    if (!m_shortener.send(service, std::get<HttpsRequest>(request), [this, service](const Shortener::Outcome& outcome) {
            handleOutcome(*service, outcome);
        })) {
        m_quota->giveBack();
    }
    return true;
}

void LinkMonitor::handleOutcome(const ShortenerService& service, const Shortener::Outcome& outcome)
{
    if (!outcome.succeeded()) {
        emitError(outcome.error, m_pendingLongText);
        answerOnDemand(OnDemandOutcome::Failed);
        finishRequest();
        return;
    }
    qInfo() << "URL shortened.";
    const QUrl shortUrl = outcome.shortUrl;
    const QString name = service.name();
    const QString origin = service.origin();
    replaceClipboard(shortUrl.toString(), [this, shortUrl, name, origin](bool replaced) {
        if (replaced) {
            m_lastOriginal = m_pendingCopiedText;
            emit linkClipped(shortUrl);
            // Recorded after the clipboard is replaced, never on the way to it.
            if (m_history) {
                const QString copied = m_pendingCopiedText != m_pendingLongText ? m_pendingCopiedText : QString();
                m_history->addLater(
                    {0, QDateTime::currentDateTimeUtc(), m_pendingLongText, shortUrl.toString(), name, origin, copied});
            }
        } else {
            qWarning() << "Clipboard was already replaced by another value.";
        }
        answerOnDemand(replaced ? OnDemandOutcome::Shortened : OnDemandOutcome::Failed);
        finishRequest();
    });
}

void LinkMonitor::finishRequest()
{
    m_requestPending = false;
    makeQuotaDurableLater();
    emit requestEnded();
}

void LinkMonitor::makeQuotaDurableLater()
{
    m_countersUnsaved = true;
    // The flush waits on the disk for a millisecond or more: meanwhile the event loop hands the
    // short link to whoever pastes it. This object outlives the job: its end waits for it.
    ++m_flushesPending;
    m_diskThread.start([this, flush = m_quota->recordFlush()] {
        flush();
        QMetaObject::invokeMethod(this, &LinkMonitor::makeQuotaDurable, Qt::QueuedConnection);
        m_flushed.release();
    });
}

void LinkMonitor::makeQuotaDurable()
{
    // Waited for on the semaphore: the pool's own wait would end its thread, and every link would
    // then start a new one.
    if (m_flushesPending > 0) {
        m_flushed.acquire(m_flushesPending);
        m_flushesPending = 0;
    }
    if (m_countersUnsaved) {
        m_countersUnsaved = false;
        m_quota->saveCounters();
    }
}

void LinkMonitor::replaceClipboard(const QString& replacement, std::function<void(bool replaced)> done)
{
    // Read back only when someone may have copied since the link was read: the read goes through
    // the owner's process, and the link is still there when nobody took the clipboard.
    if (!clipboardChangedSinceMark()) {
        writeClipboard(replacement);
        done(true);
        return;
    }
    qDebug() << "Reading clipboard, threadId = " << QThread::currentThreadId();
    readClipboardThen([this, replacement, done](const ClipboardReader::Content& content) {
        qDebug() << "Clipboard received.";
        // An own write there now is an earlier one, not the link that was sent.
        if (content.own || content.text != m_lastClipboardText) {
            done(false);
            return;
        }
        writeClipboard(replacement);
        done(true);
    });
}

void LinkMonitor::readClipboardThen(std::function<void(const ClipboardReader::Content&)> next)
{
    // A read supersedes the one under way, never called back then: a shortening asked for during
    // that read is served by whichever ends, before anything else looks at the content.
    auto then = [this, next = std::move(next)](const ClipboardReader::Content& content) {
        if (m_onDemandReading) {
            m_onDemandReading = false;
            shortenContentNow(content);
        }
        next(content);
    };
    if (m_wayland) {
        // The monitor may be gone by the time the owner has written.
        m_wayland->read(MaxTextLength,
                        [self = QPointer<LinkMonitor>(this), then](const ClipboardReader::Content& content) {
                            if (self) {
                                then(content);
                            }
                        });
        return;
    }
    // The reader lives and dies with the monitor, and never calls a superseded read back.
    if (!m_reader->read(MaxTextLength, then)) {
        then(readClipboardThroughQt());
    }
}

void LinkMonitor::markClipboard()
{
    if (m_wayland) {
        m_wayland->mark();
    } else {
        m_ownerWatch->mark();
    }
}

bool LinkMonitor::clipboardChangedSinceMark()
{
    return m_wayland ? m_wayland->changedSinceMark() : m_ownerWatch->changedSinceMark();
}

ClipboardReader::Content LinkMonitor::readClipboardThroughQt()
{
    ClipboardReader::Content content;
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    content.secret = isSecret(mimeData);
    if (!content.secret && mimeData && mimeData->hasText()) {
        content.text = mimeData->text();
        if (content.text.size() > MaxTextLength) {
            content.text.clear();
            content.tooLong = true;
        }
    }
    return content;
}

int LinkMonitor::requestsLeft()
{
    return m_quota->left();
}

QDateTime LinkMonitor::nextRequestFreeAt()
{
    return QDateTime::fromSecsSinceEpoch(m_quota->nextFreeAt());
}

QString LinkMonitor::quotaReachedDetail()
{
    const QDateTime next = nextRequestFreeAt();
    const QLocale locale;
    // Within a day from now: the time says it, with the date when it is not today.
    const QString when = next.date() == QDate::currentDate() ? locale.toString(next.time(), QLocale::ShortFormat)
                                                             : locale.toString(next, QLocale::ShortFormat);
    return tr("The limit of %1 requests a day is reached; the next one can be sent at %2.").arg(Quota::Limit).arg(when);
}

void LinkMonitor::emitError(ShorteningError error, const QString& link)
{
    // Every error passes here on its way to the log and the user: the token never does.
    error.detail = m_service->redacted(error.detail);
    error.link = m_service->redacted(link);
    // The services of patterns hold keys of their own.
    for (const std::shared_ptr<ShortenerService>& service : qAsConst(m_patternServices)) {
        if (service) {
            error.detail = service->redacted(error.detail);
            error.link = service->redacted(error.link);
        }
    }
    qWarning() << "Emitting error:" << error.detail;
    m_lastError = error.detail;
    emit this->error(error);
}

bool LinkMonitor::start()
{
    // Where the compositor tells of every copy, Xwayland's clipboard only echoes it: one watch.
    m_watch = {
        waylandClipboard()
            ? connect(waylandClipboard(), &WaylandClipboard::changed, this, &LinkMonitor::tryShortenClipboardAsync)
            : connect(
                QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LinkMonitor::tryShortenClipboardAsync),
        // The latest copy made while a request was under way is examined once it is over.
        connect(this, &LinkMonitor::requestEnded, this, &LinkMonitor::examineCopiesMadeDuringRequest),
    };
    return true;
}

bool LinkMonitor::stop()
{
    bool disconnected = !m_watch.isEmpty();
    for (const QMetaObject::Connection& connection : qAsConst(m_watch)) {
        disconnected = disconnect(connection) && disconnected;
    }
    m_watch.clear();
    return disconnected;
}
