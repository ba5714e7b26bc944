// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SparkleBackend.h"

#include "QtSparkle.h"
#include "sparkle.h"

namespace {

// Connects the C functions of the update library to a SparkleBackend object. Each function
// converts its arguments to Qt types and forwards to current(), which prefers the installed
// backend and otherwise uses one shared QtSparkle.
SparkleBackend* installedBackend = nullptr;

QString fromUtf16(const char16_t* text)
{
    // A null pointer becomes a null QString; other text is read up to its terminating zero.
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

SparkleBackend* SparkleBackend::current()
{
    if (installedBackend) {
        return installedBackend;
    }
    // Built on the first call that finds no installed backend, with default options, and kept
    // until the program exits, configuration included.
    static QtSparkle realBackend;
    return &realBackend;
}

void SparkleBackend::install(SparkleBackend* backend)
{
    installedBackend = backend;
}

extern "C" {

void win_sparkle_set_appcast_url(const char* url)
{
    SparkleBackend::current()->setAppcastUrl(QByteArray(url));
}

void win_sparkle_set_app_details(const char16_t* company_name, const char16_t* app_name, const char16_t* app_version)
{
    SparkleBackend::current()->setAppDetails(fromUtf16(company_name), fromUtf16(app_name), fromUtf16(app_version));
}

void win_sparkle_set_automatic_check_for_updates(int state)
{
    SparkleBackend::current()->setAutomaticCheckForUpdates(state);
}

int win_sparkle_set_dsa_pub_pem(const char* dsa_pub_pem)
{
    return SparkleBackend::current()->setDsaPubPem(QByteArray(dsa_pub_pem)) ? 1 : 0;
}

void win_sparkle_init()
{
    SparkleBackend::current()->init();
}

void win_sparkle_check_update_with_ui()
{
    SparkleBackend::current()->checkUpdateWithUi();
}

void win_sparkle_cleanup()
{
    SparkleBackend::current()->cleanup();
}
}
