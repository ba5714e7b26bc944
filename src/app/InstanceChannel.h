// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QLocalSocket;

// Lets a later start of the application ask the running instance for an action: the running
// instance listens on a local socket of the user's own beside its lock file. A request is one
// line; the instance answers with one line once it has taken the action.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    enum class Request {
        Show,
        History,
        Settings,
        Shorten,
        Restore,
    };

    // How the running instance dealt with a request.
    enum class Outcome {
        Done,
        // There was nothing to act on (no original link to restore).
        NothingToDo,
        // The action could not be taken (the window did not load).
        Failed,
    };

    // What a later start learns from its request.
    enum class Answer {
        Done,
        NothingToDo,
        Failed,
        // No instance listens.
        NotRunning,
        // The instance does not know the request: an older version.
        NotUnderstood,
        // The instance took no action in time, or could not be reached.
        NoAnswer,
    };

    using Handler = std::function<Outcome(Request)>;

    // The longest request or answer line, newline included.
    static constexpr int MaxLineLength = 32;
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{15000};

    InstanceChannel(const QString& key, QObject* parent);

    // Only for the holder of the instance lock: a socket file left by a crashed instance is removed
    // first, which would cut off a running one.
    bool listen();

    // Requests wait in the socket until the handler is in place: the instance acts on them only
    // once it has started.
    void setHandler(Handler handler);

    // A peer that has sent no whole request line within this time is cut off.
    void setIdleTimeout(std::chrono::milliseconds timeout);

    // Sends the request to show the window without waiting for the answer, without Qt's event
    // machinery and without logging: the caller has no application object. False when no instance
    // listens.
    static bool askToShow(const QString& key);

    // Sends `request` and waits for the answer, at most `timeout`; like askToShow, it needs no
    // application object and logs nothing.
    static Answer ask(const QString& key, Request request, std::chrono::milliseconds timeout = DefaultAnswerTimeout);

    static QString socketPath(const QString& key);

private:
    void onNewConnection();
    void serve(QLocalSocket* socket);
    void noteRefusal(const char* note);

    const QString m_path;
    QLocalServer m_server;
    Handler m_handler;
    std::chrono::milliseconds m_idleTimeout{5000};
    int m_refusals = 0;
};
