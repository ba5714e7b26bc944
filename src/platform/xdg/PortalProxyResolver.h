// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopProxyResolver.h"

#include <QDBusConnection>

#include <chrono>

// The desktop portal's ProxyResolver (org.freedesktop.portal.Desktop), which answers with the
// desktop's proxy setting for an address. Asynchronous; a portal that does not answer in time, or
// none, is an empty answer.
class PortalProxyResolver : public DesktopProxyResolver
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{5000};

    explicit PortalProxyResolver(const QDBusConnection& bus,
                                 std::chrono::milliseconds answerTimeout = DefaultAnswerTimeout,
                                 QObject* parent = nullptr);

    void lookup(const QString& address, std::function<void(const QStringList&)> done) override;

private:
    QDBusConnection m_bus;
    int m_timeoutMs;
    // Once the portal said it has no resolver, it is not asked again.
    bool m_absent = false;
};
