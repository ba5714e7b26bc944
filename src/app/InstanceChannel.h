// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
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
        // The action could not be taken (the window did not load, the shortening failed).
        Failed,
        // Shortening: the clipboard holds no link.
        NoLink,
        // Shortening: the link on the clipboard is short already.
        AlreadyShort,
        // Shortening: a request is under way already.
        Busy,
        // Shortening: a password manager marked the clipboard's text as a secret.
        Secret,
    };

    // What a later start learns from its request.
    enum class Answer {
        Done,
        NothingToDo,
        Failed,
        NoLink,
        AlreadyShort,
        Busy,
        Secret,
        // No instance listens.
        NotRunning,
        // The instance does not know the request: an older version.
        NotUnderstood,
        // The instance took no action in time, or could not be reached.
        NoAnswer,
        // Something that is no socket of the user's stands at the socket's path.
        Unusable,
    };

    // The handler acts on a request and calls `answer` once, now or from the event loop later.
    using Handler = std::function<void(Request, std::function<void(Outcome)> answer)>;

    // The longest request or answer line, newline included.
    static constexpr int MaxLineLength = 32;
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{15000};
    // A shortening answers once the short link is on the clipboard: the owner's answer and the
    // service's reply are waited for, each within its own time limit.
    static constexpr std::chrono::milliseconds ShortenAnswerTimeout{45000};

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
    // One sentence for the user and the log when something that is no socket of the user's stands
    // at the socket's path (a folder, say): no start can reach the instance then. Empty otherwise.
    static QString socketProblem(const QString& key);

private:
    void onNewConnection();
    void serve(QLocalSocket* socket);
    void noteRefusal(const char* note);

    const QString m_key;
    const QString m_path;
    QLocalServer m_server;
    Handler m_handler;
    std::chrono::milliseconds m_idleTimeout{5000};
    int m_refusals = 0;
    // Peers that have sent no request yet, the longest connected first.
    QList<QPointer<QLocalSocket>> m_silent;
};
