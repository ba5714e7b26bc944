// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowInputShape.h"

#include "XFixesSelection.h"

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <cmath>

namespace {

// Names the margins around the card (left, right, top, bottom) in _GTK_FRAME_EXTENTS: window
// managers that honour it leave them out of the shadow they draw themselves, and place the window
// by its card. A window without margins has no such property.
void setFrameExtents(xcb_connection_t* connection,
                     xcb_window_t window,
                     xcb_atom_t atom,
                     const std::array<int, 4>& margins)
{
    if (margins == std::array<int, 4>{}) {
        xcb_delete_property(connection, window, atom);
    } else {
        const std::array<uint32_t, 4> values{static_cast<uint32_t>(margins[0]),
                                             static_cast<uint32_t>(margins[1]),
                                             static_cast<uint32_t>(margins[2]),
                                             static_cast<uint32_t>(margins[3])};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32, 4, values.data());
    }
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
    const std::array<int, 4> margins{qMax(0, left),
                                     qMax(0, static_cast<int>(std::lround(window->width() * ratio)) - right),
                                     qMax(0, top),
                                     qMax(0, static_cast<int>(std::lround(window->height() * ratio)) - bottom)};
    const std::array<int, 8> applied{left, top, right, bottom, margins[0], margins[1], margins[2], margins[3]};
    // Sent again, each request only made the server send events at every show of a card; the
    // atom's name is asked once, its reply being a round trip.
    const auto last = m_applied.constFind(id);
    if (last != m_applied.constEnd() && *last == applied) {
        return;
    }
    if (m_frameExtentsAtom == XCB_ATOM_NONE) {
        m_frameExtentsAtom = XFixesSelection::atom(connection, QByteArrayLiteral("_GTK_FRAME_EXTENTS"));
    }
    if (m_frameExtentsAtom != XCB_ATOM_NONE) {
        setFrameExtents(connection, id, m_frameExtentsAtom, margins);
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!extension || !extension->present) {
        qWarning() << "The X server has no SHAPE extension; shadows take clicks in window" << id;
        xcb_flush(connection);
        return;
    }
    xcb_shape_rectangles(
        connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 1, &shape);
    xcb_flush(connection);
    m_applied.insert(id, applied);
}
