// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Ctrl+Alt+V for the whole desktop. On X11 the key is grabbed on the root window; in a Wayland
// session it is asked of the desktop portal, which answers later; elsewhere it is not supported and
// never grabbed.
class GlobalHotkey : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ isSupported NOTIFY stateChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY stateChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY stateChanged)

public:
    // The way of this session: the desktop portal when waylandSession, else the platform's own
    // grab. Owned by parent.
    static GlobalHotkey* create(bool waylandSession, QObject* parent);

    virtual bool isSupported() const = 0;
    virtual bool isActive() const = 0;
    // Why the shortcut cannot be had, for the user; empty when nothing stands in the way.
    QString problem() const { return m_problem; }

    // False, with problem() set, when the key cannot be had now. True when it is held, or when the
    // answer comes later: failed() follows if it is refused then.
    virtual bool grab() = 0;
    // Also drops a grab still under way; does nothing when there is none.
    virtual void release() = 0;

signals:
    void activated();
    void stateChanged();
    // A grab that had returned true was refused, or the shortcut was taken away; problem() says why.
    void failed();

protected:
    explicit GlobalHotkey(QObject* parent)
        : QObject(parent)
    { }

    void setProblem(const QString& problem)
    {
        m_problem = problem;
        emit stateChanged();
    }

private:
    QString m_problem;
};
