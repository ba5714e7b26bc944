#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Lets a second start of the application ask the running instance to show its window: the running
// instance listens on a local socket of the user's own beside its lock file.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    InstanceChannel(const QString& key, QObject* parent);

    // Only for the holder of the instance lock: a socket file left by a crashed instance is removed
    // first, which would cut off a running one.
    bool listen();

    // Sends the request without Qt's event machinery and without logging: the caller has no
    // application object. False when no instance listens.
    static bool askToShow(const QString& key);

    static QString socketPath(const QString& key);

signals:
    void showRequested();

private:
    void onNewConnection();

    const QString m_path;
    QLocalServer m_server;
};
