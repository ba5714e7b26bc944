// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "SelectionWatcher.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {
// A named theme icon reaches StatusNotifierItem hosts by name, so they draw it at their own size;
// without one in the theme, the bundled images in the tray's usual sizes.
QIcon trayIcon(const QString& name)
{
    QIcon bundled;
    for (int size : {16, 22, 24, 32, 48}) {
        bundled.addFile(QStringLiteral(":/icon/%1-%2.png").arg(name).arg(size), QSize(size, size));
    }
    return QIcon::fromTheme(name, bundled);
}

enum class Mark { Error, Working };

// `base` with a round mark in its lower right corner, at each size the tray asks for. The mark's
// dark ring keeps it apart from the badge and from light and dark panels alike.
QIcon marked(const QIcon& base, Mark mark)
{
    QIcon result;
    for (int size : {16, 22, 24, 32, 48}) {
        QImage image = base.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.size() != QSize(size, size)) {
            image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal diameter = size * 0.6;
        const QRectF disc(size - diameter, size - diameter, diameter, diameter);
        painter.setPen(QPen(QColor(0x21, 0x21, 0x21), qMax(1.0, size / 16.0)));
        painter.setBrush(mark == Mark::Error ? QColor(0xe5, 0x39, 0x35) : QColor(0xff, 0xb3, 0x00));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Qt::NoPen);
        const QPointF centre = disc.center();
        const qreal unit = diameter / 8;
        if (mark == Mark::Error) {
            // An exclamation mark: a bar and a dot.
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(centre.x() - unit * 0.75, centre.y() - unit * 2.75, unit * 1.5, unit * 3.25));
            painter.drawRect(QRectF(centre.x() - unit * 0.75, centre.y() + unit * 1.25, unit * 1.5, unit * 1.5));
        } else {
            // Three dots: under way.
            painter.setBrush(QColor(0x21, 0x21, 0x21));
            for (int i = -1; i <= 1; ++i) {
                painter.drawEllipse(QPointF(centre.x() + i * unit * 2.4, centre.y()), unit * 0.9, unit * 0.9);
            }
        }
        painter.end();
        result.addPixmap(QPixmap::fromImage(image));
    }
    return result;
}

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The question Qt asks to choose between StatusNotifierItem and XEmbed.
bool statusNotifierHostRegistered()
{
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService,
                                                       QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
} // namespace

TrayIcon::TrayIcon(SharedSettingsFactory* settingsFactory, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_idleIcon(trayIcon(QStringLiteral("corvala-tray-on")))
    , m_disabledIcon(trayIcon(QStringLiteral("corvala-tray-off")))
    , m_settings(settingsFactory->create(this))
    , m_workingTimer(new QTimer(this))
{
    m_workingTimer->setObjectName(QStringLiteral("workingTimer"));
    m_workingTimer->setSingleShot(true);
    m_workingTimer->setInterval(WorkingDelayMs);
    connect(m_workingTimer, &QTimer::timeout, this, [this] {
        m_working = true;
        showState();
    });
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    connect(m_settings, &Settings::changed, this, &TrayIcon::onSettingsChanged);
    showState();
    m_statusNotifierItem = statusNotifierHostRegistered();
}

void TrayIcon::showInTray()
{
    setVisible(true);
    if (isSystemTrayAvailable()) {
        logShown();
        return;
    }
    // Links are still shortened meanwhile; the window opens once the icon is there.
    qWarning() << "No system tray is available; the icon shows when one appears";
    // Qt itself shows the XEmbed icon in a tray that takes the tray selection later; this only
    // notes it.
    auto* xembedTray = new SelectionWatcher(QByteArrayLiteral("_NET_SYSTEM_TRAY_S"), false, this);
    connect(xembedTray, &SelectionWatcher::ownedChanged, this, &TrayIcon::onSystemTrayWindowChanged);
    // A host may register with a watcher that is already there, or come with a watcher of its own.
    auto* watcher = new QDBusServiceWatcher(
        WatcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayIcon::onStatusNotifierHostChanged);
    QDBusConnection::sessionBus().connect(WatcherService,
                                          QStringLiteral("/StatusNotifierWatcher"),
                                          WatcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"),
                                          this,
                                          SLOT(onStatusNotifierHostChanged()));
}

void TrayIcon::onSystemTrayWindowChanged()
{
    if (isSystemTrayAvailable()) {
        logShown();
    }
}

void TrayIcon::onStatusNotifierHostChanged()
{
    if (m_shownLogged || !statusNotifierHostRegistered()) {
        return;
    }
    if (m_statusNotifierItem) {
        // Registered anew with the watcher that just came.
        setVisible(false);
        setVisible(true);
        logShown();
        return;
    }
    qInfo() << "A StatusNotifierItem host appeared; starting again to show the icon there";
    emit restartNeeded();
}

void TrayIcon::logShown()
{
    if (m_shownLogged) {
        return;
    }
    m_shownLogged = true;
    if (m_statusNotifierItem) {
        qInfo() << "Tray icon shown through StatusNotifierItem";
    } else {
        qInfo() << "Tray icon shown through XEmbed";
    }
    emit shownInTray();
}

QString TrayIcon::noTrayAdvice(const QByteArray& currentDesktop)
{
    const QList<QByteArray> names = currentDesktop.toUpper().split(':');
    if (names.contains("GNOME") || names.contains("UBUNTU")) {
        return tr("GNOME shows tray icons only with the AppIndicator extension: install "
                  "“gnome-shell-extension-appindicator” and turn it on in the Extensions app. Corvala's icon "
                  "shows as soon as it is on.");
    }
    if (names.contains("KDE")) {
        return tr("Plasma shows tray icons in its System Tray widget: add it to a panel. Corvala's icon shows as "
                  "soon as it is there.");
    }
    if (names.contains("XFCE")) {
        return tr("Xfce shows tray icons in the Status Tray plugin: add it to a panel (Panel Preferences, "
                  "Items). Corvala's icon shows as soon as it is there.");
    }
    return tr("This desktop shows no tray. Add a system tray (notification area) to a panel; Corvala's icon "
              "shows as soon as there is one.");
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right click opens the menu, and only that.
    if (reason != QSystemTrayIcon::Context) {
        emit appActivated();
        return;
    }
    if (m_statusNotifierItem || !contextMenu()) {
        return;
    }
    // Qt opens the XEmbed menu on the press, and the main window, losing the activation to it,
    // hides later and takes the menu with it. The window goes first, then the menu opens again.
    emit menuOpening();
    const QPoint at = QCursor::pos();
    QPointer<QMenu> menu = contextMenu();
    QTimer::singleShot(0, this, [menu, at] {
        if (menu && !menu->isVisible()) {
            menu->popup(at);
        }
    });
}

void TrayIcon::onSettingsChanged()
{
    showState();
}

void TrayIcon::requestStarted()
{
    m_workingTimer->start();
}

void TrayIcon::requestEnded()
{
    m_workingTimer->stop();
    if (m_working) {
        m_working = false;
        showState();
    }
}

void TrayIcon::showError(const QString& heading, const QString& detail)
{
    m_errorToolTip = tr("%1 — %2: %3").arg(QCoreApplication::applicationName(), heading, detail);
    showState();
}

void TrayIcon::clearError()
{
    if (!m_errorToolTip.isEmpty()) {
        m_errorToolTip.clear();
        showState();
    }
}

void TrayIcon::setPausedUntil(const QString& until)
{
    m_pausedUntil = until;
    showState();
}

void TrayIcon::showState()
{
    const bool on = m_settings->shorteningEnabled();
    // The marks go on the badge of the switch, which keeps telling whether shortening is on.
    const QIcon& base = on ? m_idleIcon : m_disabledIcon;
    State state = on ? State::On : State::Off;
    if (m_working) {
        state = State::Working;
        QIcon& icon = m_workingIcon[on ? 1 : 0];
        if (icon.isNull()) {
            icon = marked(base, Mark::Working);
        }
        setIcon(icon);
    } else if (!m_errorToolTip.isEmpty()) {
        state = State::Error;
        QIcon& icon = m_errorIcon[on ? 1 : 0];
        if (icon.isNull()) {
            icon = marked(base, Mark::Error);
        }
        setIcon(icon);
    } else {
        setIcon(base);
    }
    const QString name = QCoreApplication::applicationName();
    // The tooltip says what each mark says: the colour alone tells nobody who cannot see it.
    if (m_working) {
        setToolTip(tr("%1 — shortening a link…").arg(name));
    } else if (!m_errorToolTip.isEmpty()) {
        setToolTip(m_errorToolTip);
    } else {
        setToolTip(on                            ? tr("%1 — shortening is on").arg(name)
                       : m_pausedUntil.isEmpty() ? tr("%1 — shortening is off").arg(name)
                                                 : tr("%1 — shortening is paused until %2").arg(name, m_pausedUntil));
    }
    if (state != m_state) {
        m_state = state;
        emit stateChanged(state);
    }
}
