// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

#include <cstdint>

// Whether the running X11 window manager says it honours a hint: it lists the hint in
// _NET_SUPPORTED and its _NET_SUPPORTING_WM_CHECK window is still there (EWMH). Followed as window
// managers come and go; elsewhere the hint is taken as given.
class WindowManagerHint : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    WindowManagerHint(const QByteArray& hint, bool supportedElsewhere, QObject* parent);
    ~WindowManagerHint() override;

    bool supported() const;
    // Reads the root window's properties again, for changes that leave no event there: a window
    // manager that ended without cleaning up.
    void refresh();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void supportedChanged(bool supported);

private:
    bool read() const;

    bool m_supported;
    bool m_watching = false;
    // The atoms; 0 where nothing is watched.
    std::uint32_t m_hint = 0;
    std::uint32_t m_netSupported = 0;
    std::uint32_t m_supportingCheck = 0;
};
