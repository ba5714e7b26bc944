// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWindow;

// Where the windows go on the desktop: the main window beside the tray icon, the cards in the
// corner nearest to it, and both always inside the screen's available area (the part no panel
// covers; on X11 Qt reads it from the root window's _NET_WORKAREA and follows its changes).
// The arithmetic lives in the static functions; the invokable ones look up screens and the
// pointer for the QML documents.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    explicit WindowPlacement(QObject* parent);

    // Top-left corner of a window of `size` next to `anchor` (the tray icon, or the pointer as a
    // 1 x 1 rectangle), on the side of the area's edge nearest to it, kept inside `available`.
    static QPoint besideAnchor(const QRect& anchor, const QSize& size, const QRect& available);
    // The position nearest to `position` that keeps a window of `size` inside `available`; a window
    // larger than the area keeps its top-left corner, where its header is, in the area.
    static QPoint inside(const QPoint& position, const QSize& size, const QRect& available);
    // The card of `size`, `margin` in from the corner of `available` (the work area of `screen`)
    // nearest to the tray icon `icon`; without an icon on this screen, the corner on the side where
    // a panel takes part of the screen; else the top right. It keeps clear of the icon, whose panel
    // may reserve no space, and goes beside `openWindow` (invalid: none) rather than over it.
    static QRect cardPlace(const QSize& size,
                           const QRect& screen,
                           const QRect& available,
                           const QRect& icon,
                           const QRect& openWindow,
                           int margin);

    // Top-left corner of the main window of `size`: beside `anchor` (the tray icon, or the point
    // where it was clicked), or, where none is known (invalid), in the corner of `available` on
    // the side where a panel takes part of `screen`, as the cards go.
    static QPoint windowPlace(const QRect& anchor, const QSize& size, const QRect& screen, const QRect& available);

    // What the card keeps clear of: the tray icon's geometry (invalid where the tray gives none)
    // and the main window (null until it has loaded).
    void setCardSurroundings(std::function<QRect()> trayIcon, std::function<QWindow*()> mainWindow);

    // Beside `anchor`: the tray icon, or where the tray gives no geometry of its icon
    // (StatusNotifierItem) the point where it was last clicked; invalid: see windowPlace().
    Q_INVOKABLE QPoint besideTray(QWindow* window, const QRect& anchor) const;
    // `position` for the window, moved into the available area of the screen it lands on.
    Q_INVOKABLE QPoint keptInside(QWindow* window, const QPoint& position) const;
    // The card's place on the tray icon's screen, else on the primary one (see cardPlace).
    Q_INVOKABLE QPoint cardPosition(QWindow* card, int margin) const;
    // Whether the shown `card` lies over the open main window.
    Q_INVOKABLE bool coversMainWindow(QWindow* card) const;
    // The main window has opened, moved or grown: a card on screen gets out of its way.
    Q_INVOKABLE void announceMainWindowPlaced() { emit mainWindowPlaced(); }
    // Hands a resize at the window's `edges` (Qt::Edges) to the window manager, as a framed
    // window's border would; false where it takes none. One may take it and do nothing, so the
    // caller goes on following the pointer while its moves still come.
    Q_INVOKABLE bool startResize(QWindow* window, int edges) const;

signals:
    void mainWindowPlaced();

private:
    // The open main window's geometry; invalid when it is hidden or unknown.
    QRect openMainWindow() const;

    std::function<QRect()> m_trayIcon;
    std::function<QWindow*()> m_mainWindow;
};
