#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWindow;

// Where the windows go on the desktop: the main window beside the tray icon, the cards at the top
// right, and both always inside the screen's available area (the part no panel covers).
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
    // Top-left corner of a card of `size` at the area's top right, `rightMargin` and `topMargin` in.
    static QPoint topRight(const QSize& size, const QRect& available, int rightMargin, int topMargin);

    // Beside the tray icon; where the tray gives no geometry of its icon (StatusNotifierItem),
    // beside the pointer, which has just clicked it.
    Q_INVOKABLE QPoint besideTray(QWindow* window, const QRect& iconGeometry) const;
    // `position` for the window, moved into the available area of the screen it lands on.
    Q_INVOKABLE QPoint keptInside(QWindow* window, const QPoint& position) const;
    // The card's place on the primary screen.
    Q_INVOKABLE QPoint cardPosition(QWindow* card, int rightMargin, int topMargin) const;
    // Whether the pointer is over the window now, wherever it was at the window's last event.
    Q_INVOKABLE bool pointerOver(QWindow* window) const;
    // Hands a resize at the window's `edges` (Qt::Edges) to the window manager, as a framed
    // window's border would; false where it takes none. One may take it and do nothing, so the
    // caller goes on following the pointer while its moves still come.
    Q_INVOKABLE bool startResize(QWindow* window, int edges) const;
};
