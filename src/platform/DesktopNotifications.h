// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

// The desktop's own notification centre. Every call is asynchronous: show() returns at once, and
// shown() or failed() tells later what became of the message; a server that never answers fails
// the message after a while and delays nothing.
class DesktopNotifications : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ isAvailable NOTIFY availableChanged)

public:
    enum class Urgency { Low, Normal, Critical };

    struct Message
    {
        QString summary;
        // Plain text; escaped here where the server reads markup.
        QString body;
        // Shown as a link of its own where the server reads markup, else as a line of the body.
        QString link;
        // Action keys and their labels; "default" is a click on the notification itself.
        QVector<QPair<QString, QString>> actions;
        Urgency urgency = Urgency::Normal;
    };

    using QObject::QObject;

    // The desktop's notification service of this platform, on the session bus; null where the
    // platform has none.
    static DesktopNotifications* create(QObject* parent);

    // A server answered and takes messages.
    virtual bool isAvailable() const = 0;
    // The server shows action buttons.
    virtual bool hasActions() const = 0;
    // The desktop holds back notifications (Do Not Disturb), where the server tells.
    virtual bool isInhibited() const = 0;
    // Shows the message in place of the previous one; returns the serial its signals name.
    virtual quint64 show(const Message& message) = 0;

signals:
    void availableChanged();
    void inhibitedChanged();
    void shown(quint64 serial);
    // The server refused the message or did not answer in time.
    void failed(quint64 serial);
    void actionInvoked(quint64 serial, const QString& key);
    void closed(quint64 serial);
};
