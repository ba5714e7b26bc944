// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
QRect availableAt(const QPoint& point, const QWindow* window)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen && window) {
        screen = window->screen();
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

WindowPlacement::WindowPlacement(QObject* parent)
    : QObject(parent)
{ }

QPoint WindowPlacement::besideAnchor(const QRect& anchor, const QSize& size, const QRect& available)
{
    // The panel holding the icon lies along the area's edge nearest to the icon; the window opens
    // on the inner side of it, centred on the icon.
    const int toTop = anchor.top() - available.top();
    const int toBottom = available.bottom() - anchor.bottom();
    const int toLeft = anchor.left() - available.left();
    const int toRight = available.right() - anchor.right();
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    const QPoint centre = anchor.center();
    QPoint position;
    if (nearest == toTop) {
        position = QPoint(centre.x() - size.width() / 2, anchor.bottom() + 1);
    } else if (nearest == toBottom) {
        position = QPoint(centre.x() - size.width() / 2, anchor.top() - size.height());
    } else if (nearest == toLeft) {
        position = QPoint(anchor.right() + 1, centre.y() - size.height() / 2);
    } else {
        position = QPoint(anchor.left() - size.width(), centre.y() - size.height() / 2);
    }
    return inside(position, size, available);
}

QPoint WindowPlacement::inside(const QPoint& position, const QSize& size, const QRect& available)
{
    // std::max last: when the window is larger than the area, its top-left corner wins.
    const int x = std::max(std::min(position.x(), available.right() + 1 - size.width()), available.left());
    const int y = std::max(std::min(position.y(), available.bottom() + 1 - size.height()), available.top());
    return QPoint(x, y);
}

QRect WindowPlacement::cardPlace(const QSize& size,
                                 const QRect& screen,
                                 const QRect& available,
                                 const QRect& icon,
                                 const QRect& openWindow,
                                 int margin)
{
    const bool iconHere = icon.isValid() && screen.intersects(icon);
    bool right = true;
    bool top = true;
    if (iconHere) {
        right = icon.center().x() >= available.center().x();
        top = icon.center().y() < available.center().y();
    } else {
        // A panel that reserves space makes the work area smaller than the screen on its side.
        top = available.top() - screen.top() >= screen.bottom() - available.bottom();
        right = screen.right() - available.right() >= available.left() - screen.left();
    }
    QRect card(QPoint(right ? available.right() + 1 - margin - size.width() : available.left() + margin,
                      top ? available.top() + margin : available.bottom() + 1 - margin - size.height()),
               size);

    if (iconHere && card.intersects(icon)) {
        // A panel that reserves no space: the card goes past the icon, away from the panel's edge.
        const int toTop = icon.top() - available.top();
        const int toBottom = available.bottom() - icon.bottom();
        const int toLeft = icon.left() - available.left();
        const int toRight = available.right() - icon.right();
        const int nearest = std::min({toTop, toBottom, toLeft, toRight});
        if (nearest == toTop) {
            card.moveTop(icon.bottom() + 1 + margin);
        } else if (nearest == toBottom) {
            card.moveBottom(icon.top() - 1 - margin);
        } else if (nearest == toLeft) {
            card.moveLeft(icon.right() + 1 + margin);
        } else {
            card.moveRight(icon.left() - 1 - margin);
        }
    }

    if (!openWindow.isValid() || !card.intersects(openWindow)) {
        return card;
    }
    // Beside the window: first towards the middle of the screen, along the panel's edge, then
    // below or above it, then on its outer sides.
    QRect inward = card;
    inward.moveRight(openWindow.left() - 1 - margin);
    QRect outward = card;
    outward.moveLeft(openWindow.right() + 1 + margin);
    if (!right) {
        std::swap(inward, outward);
    }
    QRect beyond = card;
    beyond.moveTop(openWindow.bottom() + 1 + margin);
    QRect before = card;
    before.moveBottom(openWindow.top() - 1 - margin);
    if (!top) {
        std::swap(beyond, before);
    }
    // Each kept inside the area; where the margins leave no room, closer to the window or to the
    // area's edge. The first clear of the window wins, else the one that covers least of it.
    QRect best = card;
    qint64 bestCover = -1;
    for (QRect candidate : {inward, beyond, outward, before}) {
        candidate.moveTopLeft(inside(candidate.topLeft(), candidate.size(), available));
        if (iconHere && candidate.intersects(icon)) {
            continue;
        }
        const QRect covered = candidate.intersected(openWindow);
        const qint64 cover = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (bestCover < 0 || cover < bestCover) {
            best = candidate;
            bestCover = cover;
        }
        if (cover == 0) {
            break;
        }
    }
    return best;
}

QPoint WindowPlacement::windowPlace(const QRect& anchor, const QSize& size, const QRect& screen, const QRect& available)
{
    if (anchor.isValid()) {
        return besideAnchor(anchor, size, available);
    }
    // The cards' corner, without their margin: the window stands against the panel as it does
    // beside an icon.
    return cardPlace(size, screen, available, QRect(), QRect(), 0).topLeft();
}

void WindowPlacement::setCardSurroundings(std::function<QRect()> trayIcon, std::function<QWindow*()> mainWindow)
{
    m_trayIcon = std::move(trayIcon);
    m_mainWindow = std::move(mainWindow);
}

QPoint WindowPlacement::besideTray(QWindow* window, const QRect& anchor) const
{
    if (!window) {
        return QPoint();
    }
    if (anchor.isValid()) {
        return besideAnchor(anchor, window->size(), availableAt(anchor.center(), window));
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return window->position();
    }
    return windowPlace(anchor, window->size(), screen->geometry(), screen->availableGeometry());
}

QPoint WindowPlacement::keptInside(QWindow* window, const QPoint& position) const
{
    if (!window) {
        return position;
    }
    const QRect target(position, window->size());
    return inside(position, window->size(), availableAt(target.center(), window));
}

QPoint WindowPlacement::cardPosition(QWindow* card, int margin) const
{
    if (!card) {
        return QPoint();
    }
    const QRect icon = m_trayIcon ? m_trayIcon() : QRect();
    QScreen* screen = icon.isValid() ? QGuiApplication::screenAt(icon.center()) : nullptr;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return QPoint();
    }
    return cardPlace(card->size(), screen->geometry(), screen->availableGeometry(), icon, openMainWindow(), margin)
        .topLeft();
}

QRect WindowPlacement::openMainWindow() const
{
    const QWindow* open = m_mainWindow ? m_mainWindow() : nullptr;
    return open && open->isVisible() ? open->geometry() : QRect();
}

bool WindowPlacement::coversMainWindow(QWindow* card) const
{
    const QRect openWindow = openMainWindow();
    return card && card->isVisible() && openWindow.isValid() && card->geometry().intersects(openWindow);
}

bool WindowPlacement::startResize(QWindow* window, int edges) const
{
    return window && window->isVisible() && window->startSystemResize(Qt::Edges(edges));
}
