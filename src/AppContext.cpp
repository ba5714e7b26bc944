// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"

#include "App.h"
#include "AppNotificationSender.h"
#include "AppStartupConfig.h"
#include "BuildConfig.h"
#include "CardComposer.h"
#include "DeploymentConfig.h"
#include "DesktopNotifications.h"
#include "DesktopProxyResolver.h"
#include "FileActions.h"
#include "FullScreenFocus.h"
#include "GlobalHotkey.h"
#include "HistoryModel.h"
#include "HistoryStore.h"
#include "HttpsClient.h"
#include "KeyStore.h"
#include "LinkMonitor.h"
#include "NotificationRouter.h"
#include "QmlEnvironment.h"
#include "QrImageProvider.h"
#include "QtSparkle.h"
#include "Quota.h"
#include "ServiceCatalogue.h"
#include "ServiceSetup.h"
#include "Settings.h"
#include "ShadowImageProvider.h"
#include "SharedSettingsFactory.h"
#include "ShortenerService.h"
#include "ShorteningError.h"
#include "ShorteningPause.h"
#include "ShorteningStatus.h"
#include "TrayIcon.h"
#include "TrayMenu.h"
#include "WaylandClipboard.h"
#include "WinUpdater.h"
#include "WindowPlacement.h"
#include "WindowToggle.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPixmapCache>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace {

// Long enough for the tray to embed the icon first.
const int FontWarmUpDelayMs = 1000;

} // namespace

AppContext::AppContext(QObject* parent)
    : QObject(parent)
{ }

AppContext::~AppContext()
{
    if (m_updateBackend) {
        SparkleBackend::install(nullptr);
    }
}

bool AppContext::initialize()
{
    // Qt's pixmap cache ages its entries with a timer that wakes the process every 30 s for as
    // long as anything is cached; the tray icon drawn once kept an idle Corvala waking. Nothing
    // here draws the same pixmap often enough to need it.
    QPixmapCache::setCacheLimit(0);
    m_startupConfig = new AppStartupConfig(this);
    m_settingsFactory = new SharedSettingsFactory(this);
    m_settings = m_settingsFactory->create(this);
    m_notifier = new CardComposer(m_settings, this);
    // Queued: a write during start-up fails before the card's sender is in place.
    connect(m_settingsFactory,
            &SharedSettingsFactory::saveFailed,
            m_notifier,
            &CardComposer::notifySettingsNotSaved,
            Qt::QueuedConnection);
    // The icon first: it is all a start shows, and the rest is wired while the tray embeds it.
    m_trayIcon = new TrayIcon(m_settingsFactory, this);
    m_trayMenu = std::make_unique<TrayMenu>(m_settingsFactory);
    m_trayIcon->setContextMenu(m_trayMenu.get());
    m_trayIcon->showInTray();

    m_windowToggle = new WindowToggle(this);
    const DeploymentConfig& deployment = DeploymentConfig::current();
    HttpsOptions httpsOptions = deployment.httpsOptions();
    // Without a proxy variable, each request asks the desktop's setting for its host.
    m_proxyResolver = DesktopProxyResolver::create(this);
    httpsOptions.desktopProxies = [resolver = QPointer<DesktopProxyResolver>(m_proxyResolver)](
                                      const QString& address, std::function<void(const QStringList&)> done) {
        if (!resolver) {
            done({});
            return;
        }
        resolver->lookup(address, std::move(done));
    };
    // A distribution's build updates through its package manager: no updater at all, so that
    // neither the log nor the window speaks of one.
    if (CORVALA_UPDATE_CHECK) {
        m_updateBackend = std::make_unique<QtSparkle>(httpsOptions);
        SparkleBackend::install(m_updateBackend.get());
        m_updater = new WinUpdater(deployment.appcastUrl, this);
    }
    m_hotkey = GlobalHotkey::create(m_waylandSession, this);
    m_history = new HistoryStore(QString(), this);
    m_serviceSetup = new ServiceSetup(m_settingsFactory->create(this),
                                      new KeyStore(QCoreApplication::organizationName(), this),
                                      deployment.pinnedService,
                                      deployment.defaultService,
                                      httpsOptions,
                                      this);
    const auto serviceInUse = [this] {
        const ServiceChoice choice = m_serviceSetup->choice();
        // Host and port alone: the key never reaches the log.
        const QUrl server(choice.url);
        const QString host = server.host().contains(QLatin1Char(':'))
            ? QLatin1Char('[') + server.host() + QLatin1Char(']')
            : server.host();
        qInfo() << "Shortening service in use:" << choice.kind
                << "server:" << (host.isEmpty() ? host : host + QLatin1Char(':') + QString::number(server.port(443)))
                << "key ready:" << m_serviceSetup->isReady();
        return ServiceCatalogue::create(choice);
    };
    // The monitor starts with the service in effect; no parent for the client and settings: the
    // monitor takes them.
    m_linkMonitor
        = new LinkMonitor(m_settingsFactory->create(nullptr), new HttpsClient(httpsOptions), m_history, serviceInUse());
    m_linkMonitor->setParent(this);
    // The services patterns may name, each with its own key.
    const auto patternServices = [this] {
        QHash<QString, std::shared_ptr<ShortenerService>> services;
        const QHash<QString, ServiceChoice> choices = m_serviceSetup->choicesById();
        for (auto it = choices.constBegin(); it != choices.constEnd(); ++it) {
            services.insert(it.key(), ServiceCatalogue::create(it.value()));
        }
        return services;
    };
    m_linkMonitor->setPatternServices(patternServices());
    // The key arrives from the keyring later; until then a copy waits for it.
    m_linkMonitor->setServiceReady(m_serviceSetup->isReady());
    connect(m_serviceSetup, &ServiceSetup::choiceChanged, m_linkMonitor, [this, serviceInUse, patternServices] {
        m_linkMonitor->setService(serviceInUse());
        m_linkMonitor->setPatternServices(patternServices());
        m_linkMonitor->setServiceReady(m_serviceSetup->isReady());
    });

    // The shortcut on disk is the truth; copied before the connection below, so it is not written
    // back. Only a value that differs is written: a start changes nothing on disk.
    m_startupConfig->moveEarlierShortcut();
    const bool startOnLogin = m_startupConfig->isStartOnLoginEnabled();
    if (m_settings->startOnLoginEnabled() != startOnLogin) {
        m_settings->setStartOnLoginEnabled(startOnLogin);
    }
    connect(m_settings, &Settings::changed, m_startupConfig, [this] {
        m_startupConfig->setStartOnLoginEnabled(m_settings->startOnLoginEnabled());
    });

    connect(m_linkMonitor, &LinkMonitor::linkClipped, m_notifier, [this](const QUrl& shortLink) {
        // Undo is the tray menu's "Restore original link".
        m_notifier->notifyClipboardShortened(shortLink, [context = QPointer<AppContext>(this)] {
            if (context) {
                context->restoreOriginal();
            }
        });
    });
    connect(m_linkMonitor, &LinkMonitor::linkCleaned, m_notifier, [this](const QString& cleaned) {
        m_notifier->notifyLinkCleaned(cleaned, [monitor = QPointer<LinkMonitor>(m_linkMonitor)] {
            if (monitor) {
                monitor->restoreOriginal();
            }
        });
    });
    connect(m_linkMonitor, &LinkMonitor::error, m_notifier, [this](const ShorteningError& error) {
        m_notifier->notifyShorteningError(error, [this] { showServiceScreen(); });
    });
    followShortenings(m_linkMonitor, m_trayIcon);
    connect(m_linkMonitor, &LinkMonitor::requestComing, this, &AppContext::prepareCard);
    if (m_updater) {
        connect(m_updater, &Updater::updateFound, m_notifier, [this](const Version& version) {
            m_notifier->notifyUpdateFound(version, [this, version] { updater()->startUpdate(version); });
        });
        connect(m_updater, &Updater::updateNotFound, m_notifier, &CardComposer::notifyUpdateNotFound);
        connect(m_updater, &Updater::error, m_notifier, [this](const QString& message) {
            m_notifier->notifyError(tr("Update failed"), message);
        });
    }

    connect(m_trayIcon, &TrayIcon::appActivated, this, &AppContext::onTrayActivated);
    connect(m_trayIcon, &TrayIcon::menuOpening, this, [this] {
        // Only a window that has loaded can be open.
        if (m_mainWindow && m_mainWindow->isVisible()) {
            m_mainWindow->close();
        }
    });
    connect(m_trayMenu.get(), &TrayMenu::openRequested, this, &AppContext::showWindow);
    connect(m_trayMenu.get(), &TrayMenu::shortenRequested, m_linkMonitor, &LinkMonitor::shortenClipboardNow);
    connect(m_trayMenu.get(), &TrayMenu::restoreRequested, this, &AppContext::restoreOriginal);
    connect(m_trayMenu.get(), &TrayMenu::quitRequested, QCoreApplication::instance(), &QCoreApplication::quit);
    const auto updateRestore = [this] { m_trayMenu->setRestoreAvailable(!m_linkMonitor->lastOriginal().isEmpty()); };
    connect(m_linkMonitor, &LinkMonitor::linkClipped, m_trayMenu.get(), updateRestore);
    connect(m_trayMenu.get(), &QMenu::aboutToShow, m_trayMenu.get(), updateRestore);
    updateRestore();

    followTrayChoices();

    connect(m_hotkey, &GlobalHotkey::activated, m_linkMonitor, &LinkMonitor::shortenClipboardNow);
    followHotkeySetting();

    // No QObject parent: it lives until the context itself goes, after the event loop has ended.
    m_notificationSender = std::make_unique<AppNotificationSender>(
        [context = QPointer<AppContext>(this)](bool load) -> QQuickWindow* {
            if (!context) {
                return nullptr;
            }
            return load ? context->notificationPopup() : context->loadedNotificationPopup();
        },
        nullptr);
    m_desktopNotifications = DesktopNotifications::create(this);
    m_notificationRouter
        = std::make_unique<NotificationRouter>(m_settings, m_desktopNotifications, m_notificationSender.get(), nullptr);
    m_notificationRouter->setFullScreenCheck(&FullScreenFocus::active);
    m_notifier->setSender(m_notificationRouter.get());
    followFirstStart();
    followTray();
    checkForUpdateAtStart();
    m_linkMonitor->start();
    // Fontconfig reads its whole configuration, and Qt lists every font of the system, at the first
    // text laid out: done while the new instance idles, not between the first copy and its card.
    QTimer::singleShot(FontWarmUpDelayMs, this, &QmlEnvironment::warmUpCardFonts);
    // In a Wayland session copies are watched through the compositor where it lets clipboard
    // managers do so; Xwayland sees only what the compositor hands it.
    m_waylandClipboard = new WaylandClipboard(this);
    if (m_waylandClipboard->open()) {
        connect(m_waylandClipboard, &WaylandClipboard::ready, this, &AppContext::onWaylandClipboardReady);
        connect(m_waylandClipboard, &WaylandClipboard::lost, QCoreApplication::instance(), [] {
            qWarning() << "The Wayland session has ended; Corvala quits.";
            QCoreApplication::quit();
        });
    } else {
        qInfo() << "Clipboard watched through X11";
    }
    connect(m_trayIcon, &TrayIcon::restartNeeded, QCoreApplication::instance(), [] {
        QCoreApplication::exit(App::RestartExitCode);
    });
    qInfo() << "Application started";
    return true;
}

void AppContext::followShortenings(LinkMonitor* monitor, TrayIcon* tray)
{
    connect(monitor, &LinkMonitor::requestStarted, tray, &TrayIcon::requestStarted);
    connect(monitor, &LinkMonitor::requestEnded, tray, &TrayIcon::requestEnded);
    connect(monitor, &LinkMonitor::linkClipped, tray, &TrayIcon::clearError);
    connect(monitor, &LinkMonitor::error, tray, [tray](const ShorteningError& error) {
        // Nothing to shorten is no failure: the icon keeps what it shows.
        if (error.kind == ShorteningError::Kind::Clipboard) {
            return;
        }
        tray->showError(CardComposer::shorteningErrorHeading(), error.detail);
    });
}

void AppContext::followTrayChoices()
{
    m_pause = new ShorteningPause(m_settings, this);
    connect(m_trayMenu.get(), &TrayMenu::pauseRequested, m_pause, [this] { m_pause->pause(std::chrono::hours(1)); });
    connect(m_trayMenu.get(), &TrayMenu::copyRequested, m_linkMonitor, &LinkMonitor::copyWithoutShortening);
    connect(m_trayMenu.get(), &TrayMenu::historyRequested, this, &AppContext::showHistoryScreen);
    connect(m_trayMenu.get(), &TrayMenu::settingsRequested, this, &AppContext::showSettingsScreen);
    connect(m_trayMenu.get(), &QMenu::aboutToShow, this, [this] {
        QStringList links;
        if (m_history) {
            for (const HistoryEntry& entry : m_history->page(0, TrayMenu::RecentLinks)) {
                links.append(entry.shortUrl);
            }
        }
        m_trayMenu->setRecentLinks(links);
    });

    // What the window shows of shortening.
    m_status = new ShorteningStatus(
        [monitor = QPointer<LinkMonitor>(m_linkMonitor)] {
            return monitor
                ? ShorteningStatus::QuotaLook{monitor->requestsLeft(), Quota::Limit, monitor->nextRequestFreeAt()}
                : ShorteningStatus::QuotaLook{};
        },
        this);
    connect(m_pause, &ShorteningPause::changed, this, [this](const QDateTime& until) {
        m_status->setPausedUntil(until);
        m_trayIcon->setPausedUntil(until.isValid() ? ShorteningStatus::timeText(until, QDateTime::currentDateTime())
                                                   : QString());
    });
    connect(m_linkMonitor, &LinkMonitor::error, m_status, [this](const ShorteningError& error) {
        if (error.kind != ShorteningError::Kind::Clipboard) {
            m_status->setLastError(error.detail);
        }
    });
    connect(m_linkMonitor, &LinkMonitor::linkClipped, m_status, &ShorteningStatus::clearError);
    connect(m_linkMonitor, &LinkMonitor::requestEnded, m_status, &ShorteningStatus::refresh);
    const auto serviceState
        = [this] { m_status->setServiceMissing(m_serviceSetup->isReady() && m_serviceSetup->incomplete()); };
    connect(m_serviceSetup, &ServiceSetup::choiceChanged, m_status, serviceState);
    serviceState();
}

void AppContext::followFirstStart()
{
    // A short link, or a test that returned one, shows the service works: the card is over for good.
    connect(m_linkMonitor, &LinkMonitor::linkClipped, m_settings, &Settings::setServiceWorked);
    connect(m_serviceSetup, &ServiceSetup::testChanged, m_settings, [this] {
        if (m_serviceSetup->testSucceeded()) {
            m_settings->setServiceWorked();
        }
    });
    if (m_settings->serviceWorked()) {
        return;
    }
    // The key comes from the keyring later; whether one is stored is known only then.
    const auto offer = [this] {
        if (m_firstStartChecked || !m_serviceSetup->isReady()) {
            return;
        }
        m_firstStartChecked = true;
        if (m_serviceSetup->incomplete()) {
            qInfo() << "First start without a usable shortening service";
            m_notifier->notifyFirstStart([this] { showServiceScreen(); });
        }
    };
    connect(m_serviceSetup, &ServiceSetup::choiceChanged, this, offer);
    offer();
}

void AppContext::checkForUpdateAtStart()
{
    if (m_updater && m_settings && m_settings->checkUpdateOnStartup()) {
        m_updater->checkForUpdateQuietly();
    }
}

void AppContext::followHotkeySetting()
{
    connect(m_settings, &Settings::changed, this, &AppContext::applyHotkeySetting);
    // The desktop portal answers later; a refusal then turns the setting off as well.
    connect(m_hotkey, &GlobalHotkey::failed, this, [this] { m_settings->setShortenHotkeyEnabled(false); });
    applyHotkeySetting();
}

void AppContext::applyHotkeySetting()
{
    const bool wanted = m_settings->shortenHotkeyEnabled();
    if (wanted && !m_hotkey->isActive() && !m_hotkey->grab()) {
        m_settings->setShortenHotkeyEnabled(false);
    } else if (!wanted) {
        // Also ends a grab the portal has not answered yet.
        m_hotkey->release();
    }
}

void AppContext::onWaylandClipboardReady()
{
    switch (m_waylandClipboard->protocol()) {
    case WaylandClipboard::Protocol::Ext:
        qInfo() << "Clipboard watched through Wayland data-control (ext)";
        m_linkMonitor->setWaylandClipboard(m_waylandClipboard);
        return;
    case WaylandClipboard::Protocol::Wlr:
        qInfo() << "Clipboard watched through Wayland data-control (wlr)";
        m_linkMonitor->setWaylandClipboard(m_waylandClipboard);
        return;
    case WaylandClipboard::Protocol::None:
        break;
    }
    qInfo() << "Clipboard watched through X11";
    // GNOME's Mutter, known by its own global, hands every copy to Xwayland, focused or not.
    if (m_waylandClipboard->globals().contains(QLatin1String("gtk_shell1"))) {
        return;
    }
    qWarning() << "The Wayland compositor offers no data-control: copies made in Wayland applications are not seen";
    m_clipboardLimitation = tr("On this desktop Corvala sees only copies made in X11 applications");
    if (m_engine) {
        m_engine->rootContext()->setContextProperty(QStringLiteral("clipboardLimitation"), m_clipboardLimitation);
    }
    m_notifier->notifyInformation(tr("Clipboard"), m_clipboardLimitation);
}

bool AppContext::restoreOriginal()
{
    const bool restored = !m_linkMonitor->lastOriginal().isEmpty();
    if (restored) {
        m_linkMonitor->restoreOriginal();
    }
    m_notifier->notifyRestored(restored);
    return restored;
}

QRect AppContext::trayAnchor() const
{
    const QRect icon = m_trayIcon ? m_trayIcon->geometry() : QRect();
    return icon.isValid() ? icon : m_trayClickedAt;
}

void AppContext::onTrayActivated()
{
    if (!m_trayIcon->geometry().isValid()) {
        // The pointer has just clicked the icon: the window goes there now, and at every later
        // opening from a card or the command line too.
        m_trayClickedAt = QRect(QCursor::pos(), QSize(1, 1));
    }
    m_windowToggle->toggle(mainWindow(), trayAnchor());
}

void AppContext::showWindow()
{
    m_windowToggle->show(mainWindow(), trayAnchor());
}

void AppContext::showServiceScreen()
{
    if (QQuickWindow* window = mainWindow()) {
        QMetaObject::invokeMethod(window, "showServiceScreen", Q_ARG(QVariant, QVariant(trayAnchor())));
    }
}

void AppContext::showSettingsScreen()
{
    if (QQuickWindow* window = mainWindow()) {
        QMetaObject::invokeMethod(window, "showSettingsScreen", Q_ARG(QVariant, QVariant(trayAnchor())));
    }
}

void AppContext::showHistoryScreen()
{
    if (QQuickWindow* window = mainWindow()) {
        QMetaObject::invokeMethod(window, "showHistoryScreen", Q_ARG(QVariant, QVariant(trayAnchor())));
    }
}

void AppContext::followTray()
{
    if (m_trayIcon->inTray()) {
        return;
    }
    m_trayNote = TrayIcon::noTrayAdvice(qgetenv("XDG_CURRENT_DESKTOP"));
    connect(m_trayIcon, &TrayIcon::shownInTray, this, [this] {
        m_trayNote.clear();
        if (m_engine) {
            m_engine->rootContext()->setContextProperty(QStringLiteral("trayNote"), m_trayNote);
        }
    });
    if (m_startedAtLogin) {
        qInfo() << "Started at log-in without a tray: the window waits for a start by the user";
        return;
    }
    // Without a tray nothing else would show that Corvala runs.
    QTimer::singleShot(0, this, &AppContext::showWindow);
}

void AppContext::takeRequest(InstanceChannel::Request request, std::function<void(InstanceChannel::Outcome)> answer)
{
    using Outcome = InstanceChannel::Outcome;
    switch (request) {
    case InstanceChannel::Request::Show:
        showWindow();
        break;
    case InstanceChannel::Request::History:
        showHistoryScreen();
        break;
    case InstanceChannel::Request::Settings:
        showSettingsScreen();
        break;
    case InstanceChannel::Request::Shorten:
        // Told as for the tray menu too (the short link, or a card that says why not); the caller
        // learns once the short link is on the clipboard.
        m_linkMonitor->shortenClipboardNowAndTell([answer](LinkMonitor::OnDemandOutcome outcome) {
            switch (outcome) {
            case LinkMonitor::OnDemandOutcome::Shortened:
                answer(Outcome::Done);
                return;
            case LinkMonitor::OnDemandOutcome::NoLink:
                answer(Outcome::NoLink);
                return;
            case LinkMonitor::OnDemandOutcome::AlreadyShort:
                answer(Outcome::AlreadyShort);
                return;
            case LinkMonitor::OnDemandOutcome::Busy:
                answer(Outcome::Busy);
                return;
            case LinkMonitor::OnDemandOutcome::Secret:
                answer(Outcome::Secret);
                return;
            case LinkMonitor::OnDemandOutcome::Failed:
                break;
            }
            answer(Outcome::Failed);
        });
        return;
    case InstanceChannel::Request::Restore:
        answer(restoreOriginal() ? Outcome::Done : Outcome::NothingToDo);
        return;
    }
    // Both window requests: the window loads at the first of them, and may fail to.
    answer(mainWindow() ? Outcome::Done : Outcome::Failed);
}

QQmlApplicationEngine* AppContext::createQmlEngine()
{
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // QML sees this context's own instance; the engine does not own it.
    qmlRegisterSingletonType<Settings>(
        "net.corvala", 1, 0, "Settings", [settings = QPointer<Settings>(m_settings)](QQmlEngine*, QJSEngine*) {
            return static_cast<QObject*>(settings.data());
        });
    auto* engine = new QQmlApplicationEngine(this);
    // The engine's file selector looks for a variant of every document and image in folders the
    // application has none of ("+linux", locales...), each time one loads.
    engine->setUrlInterceptor(nullptr);
    m_engine = engine;
    const int scalingRatio = 1;
    qInfo() << "Scaling ratio is" << scalingRatio;
    // Cards go to the tray icon's corner, beside the window rather than over it.
    setContextProperties(engine->rootContext())
        ->setCardSurroundings([tray = QPointer<TrayIcon>(m_trayIcon)] { return tray ? tray->geometry() : QRect(); },
                              [context = QPointer<AppContext>(this)]() -> QWindow* {
                                  return context ? context->m_mainWindow.data() : nullptr;
                              });
    engine->rootContext()->setContextProperty(QStringLiteral("shortenHotkey"), m_hotkey);
    engine->rootContext()->setContextProperty(QStringLiteral("shorteningStatus"), m_status);
    if (m_settings) {
        // The dialogs have no parent window: the main window is a Qt Quick one.
        auto* fileActions = new FileActions(
            m_settings,
            m_history,
            [](FileActions::Dialog dialog, const QString& title, const QString& name, const QString& filter) {
                const QString start
                    = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
                return dialog == FileActions::Dialog::Save
                    ? QFileDialog::getSaveFileName(nullptr, title, start, filter)
                    : QFileDialog::getOpenFileName(nullptr, title, start, filter);
            },
            engine);
        engine->rootContext()->setContextProperty(QStringLiteral("fileActions"), fileActions);
    }
    engine->rootContext()->setContextProperty(QStringLiteral("clipboardLimitation"), m_clipboardLimitation);
    engine->rootContext()->setContextProperty(QStringLiteral("trayNote"), m_trayNote);
    engine->rootContext()->setContextProperty(QStringLiteral("desktopNotifications"), m_desktopNotifications);
    // The engine takes ownership.
    engine->addImageProvider(QStringLiteral("qr"), new QrImageProvider);
    if (m_history) {
        // Read when the History screen first shows, not with the window.
        auto* historyModel = new HistoryModel(m_history, engine, HistoryModel::FirstRead::AtLoad);
        // A copy from the History screen is the user's choice, not a link to shorten again.
        historyModel->setCopier([this](const QString& text) { m_linkMonitor->copyWithoutShortening(text); });
        engine->rootContext()->setContextProperty(QStringLiteral("historyModel"), historyModel);
    }
    if (m_serviceSetup) {
        engine->rootContext()->setContextProperty(QStringLiteral("serviceSetup"), m_serviceSetup);
    }
    connect(engine, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, engine, &QObject::deleteLater);
    return engine;
}

WindowPlacement* AppContext::setContextProperties(QQmlContext* context)
{
    WindowPlacement* placement = QmlEnvironment::publish(context, !DeploymentConfig::current().appcastUrl.isEmpty());
    QQmlEngine* engine = context->engine();
    if (engine && !engine->imageProvider(QStringLiteral("shadow"))) {
        engine->addImageProvider(QStringLiteral("shadow"), new ShadowImageProvider);
    }
    QmlEnvironment::registerFonts();
    return placement;
}

QQmlApplicationEngine* AppContext::qmlEngine()
{
    return m_engine ? m_engine.data() : createQmlEngine();
}

QQuickWindow* AppContext::loadWindow(const QUrl& source, bool* failed)
{
    if (*failed) {
        return nullptr;
    }
    QQmlApplicationEngine* engine = qmlEngine();
    const int before = engine->rootObjects().size();
    engine->load(source);
    QQuickWindow* window = engine->rootObjects().size() > before
        ? qobject_cast<QQuickWindow*>(engine->rootObjects().constLast())
        : nullptr;
    if (!window) {
        // Once: a document that failed to load fails again.
        *failed = true;
        qWarning() << "Failed to load the window" << source.toString();
    }
    return window;
}
Settings* AppContext::settings() const
{
    return m_settings;
}

Settings* AppContext::createSettings(QObject* parent)
{
    return m_settingsFactory->create(parent);
}

QQuickWindow* AppContext::mainWindow()
{
    if (!m_mainWindow) {
        // Loaded at the first need: a window nobody opens costs neither start-up time nor memory.
        m_mainWindow = loadWindow(QUrl(QStringLiteral("qrc:/qml/main.qml")), &m_mainWindowFailed);
    }
    return m_mainWindow;
}

QQuickWindow* AppContext::notificationPopup()
{
    if (!m_card) {
        m_card = loadWindow(m_cardSource, &m_cardFailed);
        delete m_cardPreparation;
    }
    return m_card;
}

QQuickWindow* AppContext::loadedNotificationPopup() const
{
    return m_card;
}

void AppContext::prepareCard()
{
    if (m_card || m_cardFailed || m_cardPreparation || !m_settings || !m_settings->notificationsEnabled()) {
        return;
    }
    // The desktop shows them: no engine, no card, unless it fails to answer.
    if (m_desktopNotifications && m_desktopNotifications->isAvailable()
        && m_settings->notificationStyle() == Settings::desktopNotificationStyle()) {
        return;
    }
    // A load of the same document at the first card waits for this one and reuses what it read.
    // Owned by the engine, as the components of its own loads are: it must not outlive it.
    QQmlApplicationEngine* engine = qmlEngine();
    m_cardPreparation = new QQmlComponent(engine, m_cardSource, QQmlComponent::Asynchronous, engine);
}

Updater* AppContext::updater() const
{
    return m_updater;
}
