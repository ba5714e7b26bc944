// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal of the event loop: a handler may only write to a pipe,
// and the loop reads it and reports the request to quit.
class UnixSignalBridge : public QObject
{
    Q_OBJECT

public:
    explicit UnixSignalBridge(QObject* parent = nullptr);
    ~UnixSignalBridge() override;

    // Whether the handlers are in place.
    bool isInstalled() const;
    // The process that sent the last signal reported; 0 when unknown.
    qint64 lastSenderPid() const { return m_lastSender; }

    // Why the process ends, for the log. A signal the process sent itself comes from the session
    // bus library of the keyring, which ends the process when the bus goes away.
    // Whether the session bus of the environment takes a new connection.
    static bool sessionBusAnswers();
    static QString reason(int signalNumber, qint64 senderPid, qint64 ownPid, bool sessionBusGone);

signals:
    void terminationRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
    qint64 m_lastSender = 0;
};
