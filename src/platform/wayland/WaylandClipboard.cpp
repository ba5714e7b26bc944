// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandClipboard.h"

#include "ext-data-control-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextCodec>
#include <QTimer>
#include <QVector>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Both protocols put the same requests and events at the same places; the code speaks to either
// through the interface tables of the one in use.
static_assert(EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE == ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE == ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE);
static_assert(EXT_DATA_CONTROL_MANAGER_V1_DESTROY == ZWLR_DATA_CONTROL_MANAGER_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION == ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION);
static_assert(EXT_DATA_CONTROL_DEVICE_V1_DESTROY == ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_OFFER == ZWLR_DATA_CONTROL_SOURCE_V1_OFFER);
static_assert(EXT_DATA_CONTROL_SOURCE_V1_DESTROY == ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY);
static_assert(EXT_DATA_CONTROL_OFFER_V1_RECEIVE == ZWLR_DATA_CONTROL_OFFER_V1_RECEIVE);
static_assert(EXT_DATA_CONTROL_OFFER_V1_DESTROY == ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);

struct Interfaces
{
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    const wl_interface* offer;
    // The highest version of the manager this code knows.
    uint32_t version;
};

const Interfaces ExtInterfaces{&ext_data_control_manager_v1_interface,
                               &ext_data_control_device_v1_interface,
                               &ext_data_control_source_v1_interface,
                               &ext_data_control_offer_v1_interface,
                               1};
const Interfaces WlrInterfaces{&zwlr_data_control_manager_v1_interface,
                               &zwlr_data_control_device_v1_interface,
                               &zwlr_data_control_source_v1_interface,
                               &zwlr_data_control_offer_v1_interface,
                               2};

struct DeviceListener
{
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct SourceListener
{
    void (*send)(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};
struct OfferListener
{
    void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
};
static_assert(sizeof(DeviceListener) == sizeof(ext_data_control_device_v1_listener));
static_assert(sizeof(DeviceListener) == sizeof(zwlr_data_control_device_v1_listener));
static_assert(sizeof(SourceListener) == sizeof(ext_data_control_source_v1_listener));
static_assert(sizeof(OfferListener) == sizeof(ext_data_control_offer_v1_listener));

const QString SecretHintType = QStringLiteral("x-kde-passwordManagerHint");
// More types than any real owner offers; a hostile one cannot grow the list without end.
constexpr int MaxOfferedTypes = 256;

void destroyProxy(wl_proxy* proxy, uint32_t opcode)
{
    if (proxy) {
        wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
    }
}

// One read of the selection in one type: a pipe whose read end is watched until the owner closes
// it, the byte limit is passed, or the time runs out.
class Transfer : public QObject
{
public:
    // `data` as read; `cut` when the owner wrote more than the limit; `answered` false when the
    // owner did not finish in time or the pipe failed.
    using Done = std::function<void(const QByteArray& data, bool cut, bool answered)>;

    Transfer(int fd, int maxBytes, int timeoutMs, Done done)
        : m_fd(fd)
        , m_maxBytes(maxBytes)
        , m_notifier(fd, QSocketNotifier::Read, this)
        , m_done(std::move(done))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Transfer::onReadable);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this, timeoutMs] {
            if (m_done) {
                qWarning() << "The clipboard's owner did not answer within" << timeoutMs << "ms";
            }
            finish(false, false);
        });
        m_timer.start(timeoutMs);
    }

    ~Transfer() override { close(); }

    // Ends the transfer without telling anyone.
    void cancel()
    {
        m_done = nullptr;
        close();
    }

    // Tells no one, but lets the owner write to its end: closed under it, the pipe would kill an
    // owner that does not ignore SIGPIPE. What comes is read and dropped until the owner closes it
    // or the time is up.
    void detach()
    {
        m_done = nullptr;
        m_data.clear();
    }

private:
    void onReadable()
    {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0 && !m_done) {
                continue;
            }
            if (n > 0) {
                m_data.append(buffer, static_cast<int>(n));
                if (m_data.size() > m_maxBytes) {
                    m_data.truncate(m_maxBytes);
                    finish(true, true);
                    return;
                }
                continue;
            }
            if (n == 0) {
                finish(false, true);
                return;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                qWarning() << "Cannot read the clipboard's data:" << std::strerror(errno);
                finish(false, false);
            }
            return;
        }
    }

    void close()
    {
        m_timer.stop();
        m_notifier.setEnabled(false);
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    void finish(bool cut, bool answered)
    {
        close();
        // Whoever is told may start the next transfer, which replaces this one: it goes later.
        deleteLater();
        if (Done done = std::move(m_done)) {
            done(m_data, cut, answered);
        }
    }

    int m_fd;
    const int m_maxBytes;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    QByteArray m_data;
    Done m_done;
};

} // namespace

struct WaylandClipboard::Private
{
    explicit Private(WaylandClipboard* owner)
        : q(owner)
    { }

    ~Private();

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, uint32_t name);
    static void onSyncDone(void* data, wl_callback* callback, uint32_t serial);
    static void onDataOffer(void* data, wl_proxy* device, wl_proxy* offer);
    static void onSelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onFinished(void* data, wl_proxy* device);
    static void onPrimarySelection(void* data, wl_proxy* device, wl_proxy* offer);
    static void onOffer(void* data, wl_proxy* offer, const char* mimeType);
    static void onSend(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
    static void onCancelled(void* data, wl_proxy* source);

    void sync();
    // After the globals: binds data-control; after the device's first selection: ready.
    void onRoundTrip();
    void dispatch();
    void flush();
    void loseConnection(const char* why);
    // Watches the connection `display` holds and asks for the compositor's globals.
    void attach();
    // After a lost connection, when the compositor still takes new ones: it dropped this client,
    // not the session. False when it does not, or did so too often of late.
    bool reconnect();
    void destroyOffer(wl_proxy* offer);
    QStringList selectionTypes() const;
    void readText(int maxLength, const std::function<void(const ClipboardReader::Content&)>& done);
    // Asks the selection's owner for `type`; false when no transfer could start.
    bool startTransfer(const QString& type, int maxBytes, Transfer::Done done);

    WaylandClipboard* const q;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_callback* syncCallback = nullptr;
    int roundTrips = 0;
    bool isReady = false;
    bool isLost = false;
    // The connection was made again after a loss: the selection then is one that may have been
    // copied meanwhile.
    bool resumed = false;
    QVector<qint64> reconnectTimes;
    QElapsedTimer clock;
    wl_seat* seat = nullptr;
    uint32_t extName = 0;
    uint32_t extVersion = 0;
    uint32_t wlrName = 0;
    uint32_t wlrVersion = 0;
    wl_proxy* manager = nullptr;
    wl_proxy* device = nullptr;
    const Interfaces* interfaces = nullptr;
    Protocol protocol = Protocol::None;
    QStringList globals;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;

    // Offers the device announced, with their types, until a selection names them or replaces them.
    std::unordered_map<wl_proxy*, QStringList> offers;
    wl_proxy* selection = nullptr;
    // The own sources still alive, with the bytes each serves.
    std::unordered_map<wl_proxy*, QByteArray> sources;
    bool changedSinceMark = true;
    // Another client set the selection during the dispatch under way.
    bool selectionChanged = false;
    bool marksOwnWrites = true;
    QPointer<Transfer> transfer;
    int timeoutMs = ClipboardReader::DefaultTimeoutMs;

    static const wl_registry_listener registryListener;
    static const wl_callback_listener syncListener;
    static const DeviceListener deviceListener;
    static const OfferListener offerListener;
    static const SourceListener sourceListener;
};

const wl_registry_listener WaylandClipboard::Private::registryListener{&Private::onGlobal, &Private::onGlobalRemove};
const wl_callback_listener WaylandClipboard::Private::syncListener{&Private::onSyncDone};
const DeviceListener WaylandClipboard::Private::deviceListener{
    &Private::onDataOffer, &Private::onSelection, &Private::onFinished, &Private::onPrimarySelection};
const OfferListener WaylandClipboard::Private::offerListener{&Private::onOffer};
const SourceListener WaylandClipboard::Private::sourceListener{&Private::onSend, &Private::onCancelled};

WaylandClipboard::Private::~Private()
{
    if (transfer) {
        transfer->cancel();
        delete transfer.data();
    }
    if (!display) {
        return;
    }
    for (const auto& [source, text] : sources) {
        Q_UNUSED(text)
        destroyProxy(source, EXT_DATA_CONTROL_SOURCE_V1_DESTROY);
    }
    for (const auto& [offer, types] : offers) {
        Q_UNUSED(types)
        destroyProxy(offer, EXT_DATA_CONTROL_OFFER_V1_DESTROY);
    }
    destroyProxy(device, EXT_DATA_CONTROL_DEVICE_V1_DESTROY);
    destroyProxy(manager, EXT_DATA_CONTROL_MANAGER_V1_DESTROY);
    if (syncCallback) {
        wl_callback_destroy(syncCallback);
    }
    if (seat) {
        wl_seat_destroy(seat);
    }
    if (registry) {
        wl_registry_destroy(registry);
    }
    if (!isLost) {
        wl_display_flush(display);
    }
    wl_display_disconnect(display);
}

void WaylandClipboard::Private::onGlobal(
    void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* d = static_cast<Private*>(data);
    const QString interfaceName = QString::fromUtf8(interface);
    d->globals.append(interfaceName);
    if (interfaceName == QLatin1String("wl_seat") && !d->seat) {
        // The first seat: the one whose keyboard the user types on in a single-seat session.
        d->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (interfaceName == QLatin1String(ext_data_control_manager_v1_interface.name)) {
        d->extName = name;
        d->extVersion = version;
    } else if (interfaceName == QLatin1String(zwlr_data_control_manager_v1_interface.name)) {
        d->wlrName = name;
        d->wlrVersion = version;
    }
}

void WaylandClipboard::Private::onGlobalRemove(void*, wl_registry*, uint32_t) { }

void WaylandClipboard::Private::sync()
{
    syncCallback = wl_display_sync(display);
    wl_callback_add_listener(syncCallback, &syncListener, this);
    flush();
}

void WaylandClipboard::Private::onSyncDone(void* data, wl_callback* callback, uint32_t)
{
    auto* d = static_cast<Private*>(data);
    wl_callback_destroy(callback);
    d->syncCallback = nullptr;
    d->onRoundTrip();
}

void WaylandClipboard::Private::onRoundTrip()
{
    ++roundTrips;
    if (roundTrips == 1) {
        // The standardised protocol where both are offered.
        uint32_t name = 0;
        uint32_t version = 0;
        if (extName) {
            interfaces = &ExtInterfaces;
            protocol = Protocol::Ext;
            name = extName;
            version = extVersion;
        } else if (wlrName) {
            interfaces = &WlrInterfaces;
            protocol = Protocol::Wlr;
            name = wlrName;
            version = wlrVersion;
        }
        if (interfaces && seat) {
            manager = static_cast<wl_proxy*>(
                wl_registry_bind(registry, name, interfaces->manager, std::min(version, interfaces->version)));
            device = wl_proxy_marshal_flags(manager,
                                            EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE,
                                            interfaces->device,
                                            wl_proxy_get_version(manager),
                                            0,
                                            nullptr,
                                            seat);
            wl_proxy_add_listener(
                device, reinterpret_cast<void (**)(void)>(const_cast<DeviceListener*>(&deviceListener)), this);
            // The device's first selection comes before the answer to this.
            sync();
            return;
        }
        interfaces = nullptr;
        protocol = Protocol::None;
    }
    isReady = true;
    // After a loss, the selection found may be a copy made meanwhile.
    if (resumed && selection) {
        selectionChanged = true;
    }
    resumed = false;
    emit q->ready();
}

void WaylandClipboard::Private::dispatch()
{
    if (isLost) {
        return;
    }
    // Everything the compositor has sent is taken before anything is acted on: a burst of
    // selections is read to its end, so the compositor never finds this client's queue full, and
    // only the newest selection is read, with one request, not one for each. Bounded, so that a
    // client that never stops copying cannot hold the event loop.
    for (int round = 0; round < 4096; ++round) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) == -1) {
                loseConnection(std::strerror(errno));
                return;
            }
        }
        pollfd waiting{wl_display_get_fd(display), POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0 || !(waiting.revents & (POLLIN | POLLHUP | POLLERR))) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) == -1 || wl_display_dispatch_pending(display) == -1) {
            loseConnection(std::strerror(errno));
            return;
        }
    }
    flush();
    if (selectionChanged && !isLost) {
        selectionChanged = false;
        emit q->changed();
    }
}

void WaylandClipboard::Private::flush()
{
    if (isLost) {
        return;
    }
    if (wl_display_flush(display) == -1) {
        if (errno == EAGAIN) {
            // The socket is full: the rest goes once the compositor has read some.
            writable->setEnabled(true);
            return;
        }
        loseConnection(std::strerror(errno));
        return;
    }
    writable->setEnabled(false);
}

void WaylandClipboard::Private::loseConnection(const char* why)
{
    if (isLost) {
        return;
    }
    isLost = true;
    readable->setEnabled(false);
    writable->setEnabled(false);
    const int error = wl_display_get_error(display);
    qWarning() << "Lost the connection to the Wayland compositor:" << (error ? std::strerror(error) : why);
    if (transfer) {
        transfer->cancel();
    }
    if (reconnect()) {
        return;
    }
    emit q->lost();
}

bool WaylandClipboard::Private::reconnect()
{
    // A compositor that drops this client again and again is not helped by more tries.
    constexpr int MaxReconnects = 5;
    constexpr qint64 ReconnectWindowMs = 60000;
    if (!clock.isValid()) {
        clock.start();
    }
    const qint64 now = clock.elapsed();
    reconnectTimes.erase(std::remove_if(reconnectTimes.begin(),
                                        reconnectTimes.end(),
                                        [now](qint64 time) { return now - time >= ReconnectWindowMs; }),
                         reconnectTimes.end());
    if (reconnectTimes.size() >= MaxReconnects) {
        return false;
    }
    wl_display* const fresh = wl_display_connect(nullptr);
    if (!fresh) {
        return false;
    }
    reconnectTimes.append(now);
    // What belonged to the old connection goes without a word to the compositor, which has
    // forgotten it.
    for (const auto& [source, text] : sources) {
        Q_UNUSED(text)
        wl_proxy_destroy(source);
    }
    sources.clear();
    for (const auto& [offer, types] : offers) {
        Q_UNUSED(types)
        wl_proxy_destroy(offer);
    }
    offers.clear();
    if (selection) {
        selection = nullptr;
    }
    for (wl_proxy* proxy : {device, manager}) {
        if (proxy) {
            wl_proxy_destroy(proxy);
        }
    }
    device = nullptr;
    manager = nullptr;
    if (syncCallback) {
        wl_callback_destroy(syncCallback);
        syncCallback = nullptr;
    }
    if (seat) {
        wl_seat_destroy(seat);
        seat = nullptr;
    }
    if (registry) {
        wl_registry_destroy(registry);
        registry = nullptr;
    }
    // Called from the old notifiers' own signal: they go once it has returned.
    readable.release()->deleteLater();
    writable.release()->deleteLater();
    wl_display_disconnect(display);
    display = fresh;
    isLost = false;
    isReady = false;
    resumed = true;
    roundTrips = 0;
    extName = extVersion = wlrName = wlrVersion = 0;
    interfaces = nullptr;
    protocol = Protocol::None;
    globals.clear();
    selectionChanged = false;
    changedSinceMark = true;
    qInfo() << "Connected to the Wayland compositor again";
    attach();
    return true;
}

void WaylandClipboard::Private::attach()
{
    const int fd = wl_display_get_fd(display);
    readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    writable->setEnabled(false);
    QObject::connect(readable.get(), &QSocketNotifier::activated, q, [this] { dispatch(); });
    QObject::connect(writable.get(), &QSocketNotifier::activated, q, [this] { flush(); });
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    sync();
}

void WaylandClipboard::Private::destroyOffer(wl_proxy* offer)
{
    if (offer) {
        offers.erase(offer);
        destroyProxy(offer, EXT_DATA_CONTROL_OFFER_V1_DESTROY);
    }
}

void WaylandClipboard::Private::onDataOffer(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* d = static_cast<Private*>(data);
    d->offers[offer];
    wl_proxy_add_listener(offer, reinterpret_cast<void (**)(void)>(const_cast<OfferListener*>(&offerListener)), d);
}

void WaylandClipboard::Private::onOffer(void* data, wl_proxy* offer, const char* mimeType)
{
    auto* d = static_cast<Private*>(data);
    QStringList& types = d->offers[offer];
    if (types.size() < MaxOfferedTypes) {
        types.append(QString::fromUtf8(mimeType));
    }
}

void WaylandClipboard::Private::onSelection(void* data, wl_proxy*, wl_proxy* offer)
{
    auto* d = static_cast<Private*>(data);
    if (d->selection != offer) {
        d->destroyOffer(d->selection);
    }
    d->selection = offer;
    // An emptied selection (its owner quit) is no copy.
    if (!offer || (d->marksOwnWrites && d->selectionTypes().contains(QLatin1String(OwnMimeType)))) {
        return;
    }
    d->changedSinceMark = true;
    // The selection found at start is no copy either. Told once all that came with it is read.
    if (d->isReady) {
        d->selectionChanged = true;
    }
}

void WaylandClipboard::Private::onPrimarySelection(void* data, wl_proxy*, wl_proxy* offer)
{
    // Only the regular selection is watched.
    static_cast<Private*>(data)->destroyOffer(offer);
}

void WaylandClipboard::Private::onFinished(void* data, wl_proxy* device)
{
    auto* d = static_cast<Private*>(data);
    qWarning() << "The compositor ended the clipboard's data-control device";
    d->destroyOffer(d->selection);
    d->selection = nullptr;
    destroyProxy(device, EXT_DATA_CONTROL_DEVICE_V1_DESTROY);
    d->device = nullptr;
}

void WaylandClipboard::Private::onSend(void* data, wl_proxy* source, const char* mimeType, int32_t fd)
{
    auto* d = static_cast<Private*>(data);
    const auto found = d->sources.find(source);
    QByteArray bytes;
    if (found != d->sources.end() && std::strcmp(mimeType, OwnMimeType) != 0) {
        // A Latin-1 STRING as X11 defines it; a short link is ASCII, where both agree.
        bytes = std::strcmp(mimeType, "STRING") == 0 ? QString::fromUtf8(found->second).toLatin1() : found->second;
    }
    // A reader that is slow or gone must not stop this thread: what the pipe takes now is all.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            qWarning() << "Cannot hand the clipboard to a reader:" << std::strerror(errno);
            break;
        }
        written += n;
    }
    ::close(fd);
}

void WaylandClipboard::Private::onCancelled(void* data, wl_proxy* source)
{
    auto* d = static_cast<Private*>(data);
    d->sources.erase(source);
    destroyProxy(source, EXT_DATA_CONTROL_SOURCE_V1_DESTROY);
}

QStringList WaylandClipboard::Private::selectionTypes() const
{
    const auto found = offers.find(selection);
    return found == offers.end() ? QStringList() : found->second;
}

bool WaylandClipboard::Private::startTransfer(const QString& type, int maxBytes, Transfer::Done done)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == -1) {
        qWarning() << "Cannot read the clipboard: no pipe" << std::strerror(errno);
        return false;
    }
    // Only this end: the owner may write as it likes.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    wl_proxy_marshal_flags(selection,
                           EXT_DATA_CONTROL_OFFER_V1_RECEIVE,
                           nullptr,
                           wl_proxy_get_version(selection),
                           0,
                           type.toUtf8().constData(),
                           fds[1]);
    // The request carries a copy of the descriptor; without this one the owner's close ends the read.
    ::close(fds[1]);
    flush();
    transfer = new Transfer(fds[0], maxBytes, timeoutMs, std::move(done));
    // Superseded transfers live on until their owner has written: they go with this object at the
    // latest.
    transfer->setParent(q);
    return true;
}

void WaylandClipboard::Private::readText(int maxLength,
                                         const std::function<void(const ClipboardReader::Content&)>& done)
{
    const QStringList types = selectionTypes();
    QString type;
    for (const QString& candidate : textTypes()) {
        if (types.contains(candidate)) {
            type = candidate;
            break;
        }
    }
    if (type.isEmpty()) {
        done({});
        return;
    }
    const bool latin1 = type == QLatin1String("STRING");
    // A UTF-16 code unit takes at most three bytes of UTF-8.
    const bool started
        = startTransfer(type, 3 * maxLength, [done, maxLength, latin1](const QByteArray& data, bool cut, bool) {
              ClipboardReader::Content content;
              if (cut) {
                  content.tooLong = true;
              } else if (latin1) {
                  content.text = QString::fromLatin1(data);
              } else {
                  QTextCodec::ConverterState state;
                  content.text = QTextCodec::codecForMib(106)->toUnicode(data.constData(), data.size(), &state);
                  // Bytes that are not UTF-8 make no link: nothing to shorten, nothing to restore.
                  if (state.invalidChars > 0 || state.remainingChars > 0) {
                      content.text.clear();
                      content.notText = true;
                  }
              }
              // One closing NUL, as C strings end, is no part of the text.
              if (content.text.endsWith(QChar(0))) {
                  content.text.chop(1);
              }
              if (content.text.contains(QChar(0))) {
                  content.text.clear();
                  content.notText = true;
              }
              if (content.text.size() > maxLength) {
                  content.text.clear();
                  content.tooLong = true;
              }
              done(content);
          });
    if (!started) {
        done({});
    }
}

const QStringList& WaylandClipboard::textTypes()
{
    static const QStringList types{QStringLiteral("text/plain;charset=utf-8"),
                                   QStringLiteral("UTF8_STRING"),
                                   QStringLiteral("text/plain"),
                                   QStringLiteral("STRING"),
                                   QStringLiteral("TEXT")};
    return types;
}

WaylandClipboard::WaylandClipboard(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{ }

WaylandClipboard::~WaylandClipboard() = default;

bool WaylandClipboard::open()
{
    if (d->display || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return false;
    }
    d->display = wl_display_connect(nullptr);
    if (!d->display) {
        qWarning() << "Cannot connect to the Wayland compositor:" << std::strerror(errno);
        return false;
    }
    // A reader that closes its pipe early must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    d->attach();
    return true;
}

WaylandClipboard::Protocol WaylandClipboard::protocol() const
{
    return d->protocol;
}

QStringList WaylandClipboard::globals() const
{
    return d->isReady ? d->globals : QStringList();
}

void WaylandClipboard::setTimeout(int milliseconds)
{
    d->timeoutMs = milliseconds;
}

void WaylandClipboard::read(int maxLength, std::function<void(const ClipboardReader::Content&)> done)
{
    if (d->transfer) {
        // It goes by itself once its owner has written.
        d->transfer->detach();
        d->transfer = nullptr;
    }
    if (!d->selection || d->isLost) {
        done({});
        return;
    }
    const QStringList types = d->selectionTypes();
    if (d->marksOwnWrites && types.contains(QLatin1String(OwnMimeType))) {
        ClipboardReader::Content content;
        content.own = true;
        done(content);
        return;
    }
    if (!types.contains(SecretHintType)) {
        d->readText(maxLength, done);
        return;
    }
    // The password manager's word first: a secret is neither read nor logged.
    const bool started
        = d->startTransfer(SecretHintType, 64, [this, maxLength, done](const QByteArray& hint, bool, bool answered) {
              // A mark offered and never told may hide a password: it counts as one.
              if (!answered || hint == "secret") {
                  ClipboardReader::Content content;
                  content.secret = true;
                  done(content);
                  return;
              }
              d->readText(maxLength, done);
          });
    if (!started) {
        done({});
    }
}

void WaylandClipboard::write(const QString& text)
{
    if (!d->device || d->isLost) {
        qWarning() << "Cannot set the clipboard: no data-control device";
        return;
    }
    wl_proxy* source = wl_proxy_marshal_flags(d->manager,
                                              EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE,
                                              d->interfaces->source,
                                              wl_proxy_get_version(d->manager),
                                              0,
                                              nullptr);
    wl_proxy_add_listener(
        source, reinterpret_cast<void (**)(void)>(const_cast<SourceListener*>(&Private::sourceListener)), d.get());
    QStringList types = textTypes();
    if (d->marksOwnWrites) {
        types.append(QLatin1String(OwnMimeType));
    }
    for (const QString& type : qAsConst(types)) {
        wl_proxy_marshal_flags(source,
                               EXT_DATA_CONTROL_SOURCE_V1_OFFER,
                               nullptr,
                               wl_proxy_get_version(source),
                               0,
                               type.toUtf8().constData());
    }
    // The source that served before is cancelled by the compositor and goes then.
    wl_proxy_marshal_flags(
        d->device, EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION, nullptr, wl_proxy_get_version(d->device), 0, source);
    d->sources.emplace(source, text.toUtf8());
    d->flush();
}

void WaylandClipboard::setMarksOwnWrites(bool marks)
{
    d->marksOwnWrites = marks;
}

void WaylandClipboard::mark()
{
    d->changedSinceMark = false;
}

bool WaylandClipboard::changedSinceMark() const
{
    return d->changedSinceMark;
}
