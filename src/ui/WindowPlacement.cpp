#include "WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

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

QPoint WindowPlacement::topRight(const QSize& size, const QRect& available, int rightMargin, int topMargin)
{
    return QPoint(available.right() + 1 - rightMargin - size.width(), available.top() + topMargin);
}

QPoint WindowPlacement::besideTray(QWindow* window, const QRect& iconGeometry) const
{
    if (!window) {
        return QPoint();
    }
    const QRect anchor = iconGeometry.isValid() ? iconGeometry : QRect(QCursor::pos(), QSize(1, 1));
    return besideAnchor(anchor, window->size(), availableAt(anchor.center(), window));
}

QPoint WindowPlacement::keptInside(QWindow* window, const QPoint& position) const
{
    if (!window) {
        return position;
    }
    const QRect target(position, window->size());
    return inside(position, window->size(), availableAt(target.center(), window));
}

QPoint WindowPlacement::cardPosition(QWindow* card, int rightMargin, int topMargin) const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!card || !screen) {
        return QPoint();
    }
    return topRight(card->size(), screen->availableGeometry(), rightMargin, topMargin);
}

bool WindowPlacement::pointerOver(QWindow* window) const
{
    if (!window || !window->isVisible()) {
        return false;
    }
    return window->geometry().contains(QCursor::pos(window->screen()));
}

bool WindowPlacement::startResize(QWindow* window, int edges) const
{
    return window && window->isVisible() && window->startSystemResize(Qt::Edges(edges));
}
