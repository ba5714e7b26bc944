// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsOptions.h"
#include "SparkleBackend.h"

#include <QPointer>

class AppcastCheck;
class UpdateDialog;

// The update library's working part, written on Qt: fetches the appcast over HTTPS on the GUI
// thread and shows a small dialog of its own when a newer version exists.
class QtSparkle : public SparkleBackend
{
public:
    // With checks off (distribution packages update through their own channel) a check only logs.
    // `httpsOptions`: those of every request of the application, so there is one trust strategy.
    explicit QtSparkle(const HttpsOptions& httpsOptions = {}, bool checksEnabled = defaultChecksEnabled());
    ~QtSparkle() override;

    void setAppcastUrl(const QByteArray& url) override;
    void setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion) override;
    void setAutomaticCheckForUpdates(int state) override;
    bool setDsaPubPem(const QByteArray& pem) override;
    void init() override;
    void checkUpdateWithUi() override;
    void cleanup() override;

    bool isChecking() const { return !m_check.isNull(); }
    static bool defaultChecksEnabled();

private:
    bool configurable(const char* what) const;
    void onCheckFinished();

    const HttpsOptions m_httpsOptions;
    const bool m_checksEnabled;
    bool m_initialized = false;
    QByteArray m_appcastUrl;
    QString m_companyName;
    QString m_appName;
    QString m_appVersion;
    QByteArray m_dsaPubPem;
    QPointer<AppcastCheck> m_check;
    QPointer<UpdateDialog> m_dialog;
};
