#include "WindowInputShape.h"

#include <QDebug>
#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>

WindowInputShape::WindowInputShape(QObject* parent)
    : QObject(parent)
{ }

void WindowInputShape::apply(QWindow* window, const QRectF& rect)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // X11 counts in device pixels; the card's edges are rounded outwards so no part of it is lost.
    const qreal ratio = window->devicePixelRatio();
    const int left = static_cast<int>(std::floor(rect.left() * ratio));
    const int top = static_cast<int>(std::floor(rect.top() * ratio));
    const int right = static_cast<int>(std::ceil(rect.right() * ratio));
    const int bottom = static_cast<int>(std::ceil(rect.bottom() * ratio));
    const xcb_rectangle_t shape{static_cast<int16_t>(left),
                                static_cast<int16_t>(top),
                                static_cast<uint16_t>(qMax(0, right - left)),
                                static_cast<uint16_t>(qMax(0, bottom - top))};
    const auto id = static_cast<xcb_window_t>(window->winId());

    // Qt's own connection: a connection of our own could reach the server before Qt's requests
    // that create the window, and the shape would then be lost on a window not yet known there.
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection) {
        return;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!extension || !extension->present) {
        qWarning() << "The X server has no SHAPE extension; shadows take clicks in window" << id;
        return;
    }
    xcb_shape_rectangles(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 1, &shape);
    xcb_flush(connection);
}
