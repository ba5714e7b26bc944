// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

#include <cstdint>

// Follows whether an X11 manager selection of the application's screen (such as _NET_WM_CM_S0 of
// the compositing manager) has an owner, through Qt's own connection. Elsewhere nothing is
// watched and the owner is taken as given.
class SelectionWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // `prefix` is the selection's name without the screen number.
    SelectionWatcher(const QByteArray& prefix, bool ownedElsewhere, QObject* parent);
    ~SelectionWatcher() override;

    bool owned() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void ownedChanged(bool owned);

private:
    bool m_owned;
    // The selection and the first event number of XFixes; 0 where nothing is watched.
    std::uint32_t m_selection = 0;
    std::uint8_t m_xfixesFirstEvent = 0;
};
