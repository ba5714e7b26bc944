// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>

class QQuickWindow;

// Opens the main window from the tray and closes it on the next activation. The first opening after
// start can take seconds with software rendering; until the window has shown its first frame, a
// further activation (an impatient second click) leaves it opening.
class WindowToggle : public QObject
{
    Q_OBJECT

public:
    explicit WindowToggle(QObject* parent);

    void toggle(QQuickWindow* window, const QRect& iconGeometry);
    // Opens the window beside the icon, or raises it when it is open already.
    void show(QQuickWindow* window, const QRect& iconGeometry);
    // From the request to show until the window's first frame after it is on screen.
    bool isOpening() const;

private:
    void openingEnded();

    QPointer<QQuickWindow> m_opening;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_visibleConnection;
};
