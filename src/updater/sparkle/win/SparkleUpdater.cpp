// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SparkleUpdater.h"

#include "sparkle.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

namespace {

// What answers the library's calls: WinSparkle itself on Windows, elsewhere Corvala's own check of
// the same appcast (SparkleBackend).
#ifdef Q_OS_WIN
constexpr const char* Implementation = "WinSparkle";
#else
constexpr const char* Implementation = "appcast";
#endif

} // namespace

SparkleUpdater::SparkleUpdater(const QString& appcastUrl)
{
    QFile key(QStringLiteral(":/certs/dsa_pub.pem"));
    key.open(QIODevice::ReadOnly);
    qDebug().nospace() << "Initialize " << Implementation << " updater";
    win_sparkle_set_appcast_url(appcastUrl.toUtf8().constData());
    win_sparkle_set_app_details(reinterpret_cast<const char16_t*>(QCoreApplication::organizationDomain().utf16()),
                                reinterpret_cast<const char16_t*>(QCoreApplication::applicationName().utf16()),
                                reinterpret_cast<const char16_t*>(QCoreApplication::applicationVersion().utf16()));
    win_sparkle_set_automatic_check_for_updates(0);
    // A rejected key is the library's to report.
    win_sparkle_set_dsa_pub_pem(key.readAll().constData());
    win_sparkle_init();
}

SparkleUpdater::~SparkleUpdater()
{
    qDebug().nospace() << "Finalize " << Implementation << " updater";
    win_sparkle_cleanup();
}

void SparkleUpdater::checkUpdates()
{
    qDebug().nospace() << "Check " << Implementation << " updates";
    win_sparkle_check_update_with_ui();
}
