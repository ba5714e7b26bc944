// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtSparkle.h"

#include "AppcastCheck.h"
#include "BuildConfig.h"
#include "UpdateDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSslKey>

// Keeps the update configuration and runs at most one check at a time, ending in a dialog when a
// newer version is found. The setters store values until init() locks most of them;
// checkUpdateWithUi() then starts an AppcastCheck, whose finished() signal leads to
// onCheckFinished(). Both the check and the dialog can be deleted elsewhere, so they are held in
// QPointers that turn null by themselves.
QtSparkle::QtSparkle(const HttpsOptions& httpsOptions, bool checksEnabled)
    : m_httpsOptions(httpsOptions)
    , m_checksEnabled(checksEnabled)
{ }

QtSparkle::~QtSparkle()
{
    // After the application object has gone the check has gone with it, as its child.
    if (m_check) {
        m_check->cancel();
        delete m_check.data();
    }
}

bool QtSparkle::defaultChecksEnabled()
{
    return CORVALA_UPDATE_CHECK;
}

// Lets a setter through only before init(); later calls are logged under the name in `what` and
// change nothing.
bool QtSparkle::configurable(const char* what) const
{
    if (m_initialized) {
        qWarning() << "Update library already initialized, ignoring" << what;
        return false;
    }
    return true;
}

void QtSparkle::setAppcastUrl(const QByteArray& url)
{
    if (configurable("appcast URL")) {
        m_appcastUrl = url;
    }
}

void QtSparkle::setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion)
{
    if (configurable("application details")) {
        m_companyName = companyName;
        m_appName = appName;
        m_appVersion = appVersion;
    }
}

void QtSparkle::setAutomaticCheckForUpdates(int state)
{
    // Checks run only when the application asks; there are no periodic ones to switch on.
    if (state != 0) {
        qDebug() << "Periodic update checks are not offered";
    }
}

// The text must parse as a PEM public key of type DSA. On false, the key stored earlier stays in
// place.
bool QtSparkle::setDsaPubPem(const QByteArray& pem)
{
    if (!configurable("update signing key")) {
        return false;
    }
    const QSslKey key(pem, QSsl::Dsa, QSsl::Pem, QSsl::PublicKey);
    if (key.isNull()) {
        qWarning() << "Update signing key rejected";
        return false;
    }
    m_dsaPubPem = pem;
    return true;
}

void QtSparkle::init()
{
    m_initialized = true;
}

void QtSparkle::checkUpdateWithUi()
{
    if (!m_initialized) {
        qWarning() << "Update check before initialization ignored";
        return;
    }
    if (!m_checksEnabled) {
        qInfo() << "Update check is switched off in this build";
        return;
    }
    if (m_appcastUrl.isEmpty()) {
        qInfo() << "No update source is configured";
        return;
    }
    // m_check is non-null exactly while a check is under way, so a second request is dropped, not
    // queued.
    if (m_check) {
        qDebug() << "Update check already running";
        return;
    }
    const QUrl url(QString::fromUtf8(m_appcastUrl), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        qWarning() << "Update source is not an HTTPS address" << QString::fromUtf8(m_appcastUrl);
        return;
    }
    // A child of the application, so it goes with it even when cleanup never comes.
    m_check
        = new AppcastCheck(url, QVersionNumber::fromString(m_appVersion), m_httpsOptions, QCoreApplication::instance());
    // With the check as context object, the connection ends when the check is deleted.
    QObject::connect(m_check, &AppcastCheck::finished, m_check, [this] { onCheckFinished(); });
    m_check->startAsync();
}

void QtSparkle::onCheckFinished()
{
    AppcastCheck* check = m_check;
    // Cleared first, so isChecking() is false and a new check can start from here on.
    m_check = nullptr;
    // This runs inside the check's own finished() signal, so deleting it at once would destroy the
    // sender in mid-emission. The deferred deletion also keeps `check` usable for update() below.
    check->deleteLater();
    const std::optional<AppcastItem> update = check->update();
    if (!update) {
        return;
    }
    delete m_dialog.data(); // an older offer is replaced
    m_dialog = new UpdateDialog(m_appName, update->displayVersion, m_appVersion, update->link);
    // Widgets must be gone before the application object is.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_dialog, &QObject::deleteLater);
    m_dialog->show();
}

void QtSparkle::cleanup()
{
    if (m_check) {
        m_check->cancel();
        delete m_check.data();
    }
    delete m_dialog.data();
    // Opens the setters again; the values already stored are kept for a later init().
    m_initialized = false;
}
