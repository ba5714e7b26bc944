// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The desktop's proxy setting, asked for one address at a time: the desktop may choose by host
// (its own exceptions, a PAC script).
class DesktopProxyResolver : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The resolver of this platform; null where it has none.
    static DesktopProxyResolver* create(QObject* parent);

    // Asks which proxies reach `address` ("https://host:port/"); `done` gets the answer later, in
    // the desktop's order ("direct://", "http://host:port", ...), or an empty list when the desktop
    // does not answer.
    virtual void lookup(const QString& address, std::function<void(const QStringList&)> done) = 0;
};
