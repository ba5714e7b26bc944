// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstanceChannel.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

class AppNotificationSender;
class AppStartupConfig;
class DesktopNotifications;
class DesktopProxyResolver;
class NotificationRouter;
class GlobalHotkey;
class HistoryStore;
class QQmlContext;
class LinkMonitor;
class CardComposer;
class QQmlApplicationEngine;
class Settings;
class ServiceSetup;
class SharedSettingsFactory;
class ShorteningPause;
class ShorteningStatus;
class TrayIcon;
class TrayMenu;
class QtSparkle;
class Updater;
class WaylandClipboard;
class WindowPlacement;
class WindowToggle;

// Owns every long-lived object of the application and lets other objects find the shared ones.
class AppContext : public QObject
{
    Q_OBJECT

public:
    explicit AppContext(QObject* parent);
    ~AppContext() override;

    // Read at start, before initialize(): in a Wayland session the desktop-wide shortcut is asked of
    // the desktop portal instead of grabbed through XWayland.
    void setWaylandSession(bool waylandSession) { m_waylandSession = waylandSession; }
    // Read at start: a start at log-in opens no window without a tray; a start by the user does.
    void setStartedAtLogin(bool atLogin) { m_startedAtLogin = atLogin; }

    // Creates and connects every long-lived object and shows the tray icon. The windows load when
    // they are first needed.
    bool initialize();

    QQmlApplicationEngine* createQmlEngine();
    // The engine of every window, made at the first need.
    QQmlApplicationEngine* qmlEngine();
    Settings* createSettings(QObject* parent);
    // The context's own instance, which QML sees as the singleton "Settings".
    Settings* settings() const;
    // The main window, loaded now if it has not been yet; null when it cannot load.
    QQuickWindow* mainWindow();
    // The card, a window of its own, loaded at the first card; null when it cannot load.
    QQuickWindow* notificationPopup();
    // The card if it has loaded, else null.
    QQuickWindow* loadedNotificationPopup() const;
    // Starts reading and compiling the card's documents on the QML loader's thread, when cards are
    // wanted and none has loaded: done while a request is out, its card is then only made.
    void prepareCard();
    Updater* updater() const;

    // Shows the window on the Service screen, where the shortening service is chosen.
    void showServiceScreen();
    // Shows the window on the History screen.
    void showHistoryScreen();
    // Shows the window on the Settings screen.
    void showSettingsScreen();

    // Takes the action a later start asked for, as the tray menu would.
    // `answer` learns the outcome, at once or later.
    void takeRequest(InstanceChannel::Request request, std::function<void(InstanceChannel::Outcome)> answer);

    // Publishes the desktop values of QmlEnvironment, all a QML document reads from its root
    // context; registers the font of the documents' theme and the "shadow" images of
    // ShadowImageProvider. Returns the windows' placement.
    static WindowPlacement* setContextProperties(QQmlContext* context);
    // The tray icon shows what the monitor does, whether cards are wanted or not: an error until
    // the next short link, and a request that takes its time.
    static void followShortenings(LinkMonitor* monitor, TrayIcon* tray);

    // Opens the main window beside the tray icon, or raises it.
    void showWindow();

private:
    // Tests put in place the objects that the start-up wiring would make.
    friend class AppContextAccess;

    void onTrayActivated();
    // Where the main window opens beside: the icon, else where it was last clicked; invalid when
    // neither is known.
    QRect trayAnchor() const;
    // Puts the original of the last short link back, and says so on a card; false when there is none.
    bool restoreOriginal();
    // Loads a window document into the engine; after a failure, never again.
    QQuickWindow* loadWindow(const QUrl& source, bool* failed);
    // Keeps the shortcut as the setting says from now on, and the setting off while the shortcut
    // cannot be had.
    void followHotkeySetting();
    // Grabs or releases the shortcut as the setting says; a key another application holds turns it off.
    void applyHotkeySetting();
    // Chooses how the clipboard is watched once the Wayland compositor's globals are known.
    void onWaylandClipboardReady();
    // Until a service has worked once, a start whose service lacks its key or server shows a card
    // that leads to the Service screen.
    void followFirstStart();
    // Without a tray a start by the user opens the window, which says how to get one.
    void followTray();
    // The tray menu's pause, recent links and screens; the window's view of shortening.
    void followTrayChoices();
    // Asks quietly for a newer version when the user wants that at every start.
    void checkForUpdateAtStart();

    // Deleted at quit, before this context.
    QPointer<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_mainWindow;
    bool m_mainWindowFailed = false;
    QPointer<QQuickWindow> m_card;
    QUrl m_cardSource{QStringLiteral("qrc:/qml/NotificationPopup.qml")};
    bool m_cardFailed = false;
    // The card's documents while they load in the background; the type cache keeps what it read.
    QPointer<QQmlComponent> m_cardPreparation;
    TrayIcon* m_trayIcon = nullptr;
    ShorteningPause* m_pause = nullptr;
    ShorteningStatus* m_status = nullptr;
    // Where the pointer last clicked an icon whose tray gives no geometry.
    QRect m_trayClickedAt;
    WindowToggle* m_windowToggle = nullptr;
    CardComposer* m_notifier = nullptr;
    LinkMonitor* m_linkMonitor = nullptr;
    HistoryStore* m_history = nullptr;
    bool m_waylandSession = false;
    bool m_startedAtLogin = false;
    // Said in the window while no tray shows the icon; empty once one does.
    QString m_trayNote;
    GlobalHotkey* m_hotkey = nullptr;
    WaylandClipboard* m_waylandClipboard = nullptr;
    // Said in the window where the desktop hides most copies from Corvala; empty elsewhere.
    QString m_clipboardLimitation;
    // A widget, so owned here: it has no QObject parent.
    std::unique_ptr<TrayMenu> m_trayMenu;
    Updater* m_updater = nullptr;
    // What the update library's functions run on, with the deployment's HTTPS options.
    std::unique_ptr<QtSparkle> m_updateBackend;
    SharedSettingsFactory* m_settingsFactory = nullptr;
    Settings* m_settings = nullptr;
    AppStartupConfig* m_startupConfig = nullptr;
    ServiceSetup* m_serviceSetup = nullptr;
    // The first-start card is considered once per run, when the service's key is known.
    bool m_firstStartChecked = false;
    // Outlives every window and is released only when the context goes at the very end.
    std::unique_ptr<AppNotificationSender> m_notificationSender;
    // The desktop's notification centre, null where there is none; owned by this context.
    DesktopNotifications* m_desktopNotifications = nullptr;
    // The desktop's proxy setting, asked where no proxy variable is set; null where there is none.
    DesktopProxyResolver* m_proxyResolver = nullptr;
    // Chooses between the desktop and the cards; goes before the cards it sends to.
    std::unique_ptr<NotificationRouter> m_notificationRouter;
};
