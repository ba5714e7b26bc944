// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowToggle.h"

#include <QDebug>
#include <QQuickWindow>
#include <QVariant>

WindowToggle::WindowToggle(QObject* parent)
    : QObject(parent)
{ }

void WindowToggle::toggle(QQuickWindow* window, const QRect& iconGeometry)
{
    if (!window || m_opening == window) {
        return;
    }
    if (window->isActive()) {
        window->close();
        return;
    }
    show(window, iconGeometry);
}

void WindowToggle::show(QQuickWindow* window, const QRect& iconGeometry)
{
    if (!window || m_opening == window) {
        return;
    }
    openingEnded();
    if (window->isVisible()) {
        // Already drawn: raised and activated, with no new frame to wait for.
        QMetaObject::invokeMethod(window, "showFromTray", Q_ARG(QVariant, QVariant(iconGeometry)));
        return;
    }
    m_opening = window;
    // Emitted by the render thread where there is one; queued to this object's thread then.
    m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        openingEnded();
        // From here on a tray click closes the window; the end-to-end tests wait for this line.
        qInfo() << "Window opened";
    });
    // A window hidden before its first frame (it lost the activation) is no longer opening.
    m_visibleConnection = connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) {
            openingEnded();
        }
    });
    QMetaObject::invokeMethod(window, "showFromTray", Q_ARG(QVariant, QVariant(iconGeometry)));
}

bool WindowToggle::isOpening() const
{
    return !m_opening.isNull();
}

void WindowToggle::openingEnded()
{
    disconnect(m_frameConnection);
    disconnect(m_visibleConnection);
    m_opening.clear();
}
