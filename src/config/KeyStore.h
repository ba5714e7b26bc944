// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// Keeps the access keys of the shortening services in the system keyring (the Secret Service or
// KWallet, through QtKeychain), one entry per service and server. Where no keyring answers, the
// keys live in memory until the application quits: they are never written to a file.
class KeyStore : public QObject
{
    Q_OBJECT

public:
    // `keyringService` names the keyring folder of the application, its organisation domain.
    explicit KeyStore(QString keyringService, QObject* parent = nullptr);

    // False once a keyring has failed to answer; the keys are then held in memory only.
    bool keyringAvailable() const { return m_keyringAvailable; }
    // Reads and writes started and not yet answered by the keyring.
    int pendingJobs() const { return m_pendingJobs; }

    // Calls `done` later, from the event loop, with the stored key (empty when there is none),
    // unless the store is destroyed first.
    void read(const QString& entry, std::function<void(const QString& key)> done);
    // An empty key removes the entry. `label` names the stored item where the keyring shows its
    // items to the user (the Secret Service); otherwise it is left as the keyring makes it.
    void write(const QString& entry, const QString& key, const QString& label = QString());

signals:
    void keyringAvailableChanged();

private:
    void setUnavailable(const char* job, int error, const QString& errorText);
    // Gives the Secret Service item of `entry` its label; a keyring without the service keeps its own.
    void setLabel(const QString& entry, const QString& label);

    QString m_keyringService;
    bool m_keyringAvailable = true;
    int m_pendingJobs = 0;
    QHash<QString, QString> m_memory;
};
