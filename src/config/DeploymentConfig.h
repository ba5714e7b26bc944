// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpsOptions.h"
#include "ServiceChoice.h"

#include <QSslConfiguration>
#include <QString>

// Values chosen when Corvala is deployed, not by the user: read once at start from the
// environment ("CORVALA_SERVICE", ...), then from "deployment.ini" in the application's
// config folder (the same keys in lower case), then from the build defaults.
class DeploymentConfig
{
public:
    QString caCertsPath;
    QString appcastUrl;
    // The time limit of a whole shortening request, and the transfer timeout of the update check.
    int timeoutMs = 0;
    // The service values the environment or "deployment.ini" set ("CORVALA_SERVICE",
    // "CORVALA_SERVICE_URL", "CORVALA_SERVICE_KEY"; the "CORVALA_BITLY_*" names of earlier releases
    // pin Bitly). An empty field is not pinned and the user's choice in the window applies to it.
    // The key is a secret: never logged, never shown.
    ServiceChoice pinnedService;
    // The build's defaults, for whatever neither the deployment nor the user chose.
    ServiceChoice defaultService;

    // Moves the access keys given in the environment into the process's memory, before any child
    // process can start and inherit them; load() reads them from there.
    static void takeSecretsFromEnvironment();
    // Puts them back, for this program's own image started again in its place (exec).
    static void returnSecretsToEnvironment();
    // Reads the three sources in their order of precedence; the keys leave the environment.
    static DeploymentConfig load();
    // The configuration of this run, loaded at first use.
    static const DeploymentConfig& current();
    // Replaces the configuration of this run (tests and start-up).
    static void setCurrent(const DeploymentConfig& config);

    static QString deploymentFilePath();

    // The certificates of "CORVALA_CA_CERTS" alone, read once; empty without any.
    QList<QSslCertificate> extraCaCertificates() const;
    // The time limit and extra roots of this configuration, for an HTTPS client.
    HttpsOptions httpsOptions() const;
};
