// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the library's functions do. The functions forward to the installed backend, so a
// test can put a recording one in place of the real one.
class SparkleBackend
{
public:
    virtual ~SparkleBackend() = default;

    virtual void setAppcastUrl(const QByteArray& url) = 0;
    virtual void setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion) = 0;
    virtual void setAutomaticCheckForUpdates(int state) = 0;
    virtual bool setDsaPubPem(const QByteArray& pem) = 0;
    virtual void init() = 0;
    virtual void checkUpdateWithUi() = 0;
    virtual void cleanup() = 0;

    // The backend the functions use: the installed one, else the real one.
    static SparkleBackend* current();
    // Not owned; null puts the real backend back.
    static void install(SparkleBackend* backend);
};
