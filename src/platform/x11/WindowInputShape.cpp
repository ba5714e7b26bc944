#include "WindowInputShape.h"

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Names the margins around the card (left, right, top, bottom) in _GTK_FRAME_EXTENTS: window
// managers that honour it leave them out of the shadow they draw themselves, and place the window
// by its card. A window without margins has no such property.
void setFrameExtents(xcb_connection_t* connection, xcb_window_t window, const std::array<int, 4>& margins)
{
    static const QByteArray name = QByteArrayLiteral("_GTK_FRAME_EXTENTS");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom) {
        return;
    }
    if (margins == std::array<int, 4>{}) {
        xcb_delete_property(connection, window, atom->atom);
    } else {
        const std::array<uint32_t, 4> values{static_cast<uint32_t>(margins[0]),
                                             static_cast<uint32_t>(margins[1]),
                                             static_cast<uint32_t>(margins[2]),
                                             static_cast<uint32_t>(margins[3])};
        xcb_change_property(
            connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 4, values.data());
    }
    std::free(atom);
}

} // namespace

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
    setFrameExtents(connection,
                    id,
                    {qMax(0, left),
                     qMax(0, static_cast<int>(std::lround(window->width() * ratio)) - right),
                     qMax(0, top),
                     qMax(0, static_cast<int>(std::lround(window->height() * ratio)) - bottom)});
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!extension || !extension->present) {
        qWarning() << "The X server has no SHAPE extension; shadows take clicks in window" << id;
        xcb_flush(connection);
        return;
    }
    xcb_shape_rectangles(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 1, &shape);
    xcb_flush(connection);
}
