// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <list>

class Settings;

// Makes the long-lived Settings instances and relays a change of any one of them to all the others.
class SharedSettingsFactory : public QObject
{
    Q_OBJECT

public:
    explicit SharedSettingsFactory(QObject* parent = nullptr);

    Settings* create(QObject* parent);

signals:
    // Any instance's Settings::saveFailed, so one connection hears them all.
    void saveFailed(const QString& reason);

public slots:
    void onSettingChanged();

private:
    // Entries of destroyed instances turn null and are skipped.
    std::list<QPointer<Settings>> m_instances;
};
