// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeploymentConfig.h"

#include "BuildConfig.h"
#include "ServiceCatalogue.h"
#include "ShortenerService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QSettings>
#include <QSslCertificate>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Gathers the deployment's settings from the environment, an ini file and the build defaults into
// one configuration that the process shares. Source looks up a single name in that order, load()
// calls it for each setting, and current() keeps the result for later callers. Secrets take a side
// path: takeSecretsFromEnvironment() moves them into a static table, where Source still finds them
// after the variables are gone. It therefore has to run before load() and before the first child
// process. Certificates are read only when asked for and cached by path.
std::optional<DeploymentConfig>& currentConfig()
{
    static std::optional<DeploymentConfig> config;
    return config;
}

// Read once for each file; empty when it holds none.
QList<QSslCertificate> extraCertificates(const QString& path)
{
    static QHash<QString, QList<QSslCertificate>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
        if (extra.isEmpty()) {
            qWarning() << "No certificate could be read from" << path;
        }
        // An empty result is cached too, so the warning comes once for each path, and a file
        // changed later is not read again in this run.
        it = cache.insert(path, extra);
    }
    return *it;
}

// The names whose values are secrets: read once, then taken out of the environment, which every
// child process (xdg-open, a bus daemon) would otherwise inherit.
constexpr const char* SecretNames[] = {"CORVALA_SERVICE_KEY", "CORVALA_BITLY_TOKEN"};

QHash<QByteArray, QByteArray>& takenSecrets()
{
    static QHash<QByteArray, QByteArray> taken;
    return taken;
}

bool isSecretName(const char* name)
{
    return std::any_of(std::begin(SecretNames), std::end(SecretNames), [name](const char* secret) {
        // Compares the characters, not the pointers: the same name may come from another string
        // literal.
        return qstrcmp(name, secret) == 0;
    });
}

class Source
{
public:
    Source()
        : m_file(DeploymentConfig::deploymentFilePath(), QSettings::IniFormat)
    { }

    QString value(const char* name, const QString& buildDefault)
    {
        QByteArray fromEnvironment = qgetenv(name);
        // A variable set now wins over the value taken earlier, which is the fallback once the
        // variable has been removed.
        if (fromEnvironment.isEmpty() && isSecretName(name)) {
            fromEnvironment = takenSecrets().value(name);
        }
        if (!fromEnvironment.isEmpty()) {
            return QString::fromLocal8Bit(fromEnvironment);
        }
        // An empty value counts as not set here as well, so a line without a value in the file
        // gives the build default.
        const QString fileValue = m_file.value(QString::fromLatin1(name).toLower()).toString();
        return fileValue.isEmpty() ? buildDefault : fileValue;
    }

private:
    QSettings m_file;
};

// Both results start with "bitly", which readPinnedService() relies on to recognise either
// version. An unknown version such as "v5" is logged and becomes "bitly".
QString bitlyKind(const QString& api)
{
    if (api != QLatin1String("v4") && api != QLatin1String("v3")) {
        qWarning() << "Unknown shortening API version, using v4:" << api;
    }
    return api == QLatin1String("v3") ? QStringLiteral("bitly-v3") : QStringLiteral("bitly");
}

ServiceChoice readPinnedService(Source& source)
{
    ServiceChoice pinned;
    const QString kind = source.value("CORVALA_SERVICE", QString()).trimmed().toLower();
    if (ServiceCatalogue::kinds().contains(kind)) {
        pinned.kind = kind;
    } else if (!kind.isEmpty()) {
        qWarning() << "Unknown shortening service, not used:" << kind;
    }
    pinned.url = source.value("CORVALA_SERVICE_URL", QString()).trimmed();
    pinned.key = source.value("CORVALA_SERVICE_KEY", QString());

    // The names of the releases that spoke only Bitly still choose Bitly, as they did.
    const QString api = source.value("CORVALA_BITLY_API", QString()).toLower();
    const QString token = source.value("CORVALA_BITLY_TOKEN", QString());
    const QString host = source.value("CORVALA_BITLY_HOST", QString());
    const QString domain = source.value("CORVALA_BITLY_DOMAIN", QString());
    // Source has already merged the environment and the file, so an old name in "deployment.ini"
    // counts as much as a variable.
    const bool bitlyNamesSet = !api.isEmpty() || !token.isEmpty() || !host.isEmpty() || !domain.isEmpty();
    // An unknown CORVALA_SERVICE left the kind empty above, so the older names can still choose
    // Bitly in that case.
    if (pinned.kind.isEmpty() && bitlyNamesSet) {
        pinned.kind = bitlyKind(api.isEmpty() ? QStringLiteral(CORVALA_DEFAULT_BITLY_API) : api);
    }
    if (pinned.kind.startsWith(QLatin1String("bitly"))) {
        if (pinned.url.isEmpty() && !host.isEmpty()) {
            // A bare host gets the https scheme; a value that already holds "://" keeps its own.
            pinned.url = host.contains(QStringLiteral("://")) ? host : QStringLiteral("https://") + host;
        }
        // CORVALA_SERVICE_KEY comes first; the older token only fills the gap.
        if (pinned.key.isEmpty()) {
            pinned.key = token;
        }
        pinned.domain = domain;
    } else if (bitlyNamesSet) {
        // Names the service only, because one of the ignored values may be the token.
        qWarning() << "The CORVALA_BITLY_ values are not used by the shortening service" << pinned.kind;
    }

    const QString reason = pinned.url.isEmpty() ? QString() : ShortenerService::checkServerUrl(pinned.url);
    if (!reason.isEmpty()) {
        qWarning() << "Deployed service address not usable:" << reason;
    }
    return pinned;
}

} // namespace

// The generic config location holds no application part, so the organisation name is added by
// hand. It must be set on QCoreApplication before the first load(), or the path lacks that folder.
QString DeploymentConfig::deploymentFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QCoreApplication::organizationName() + QStringLiteral("/deployment.ini");
}

void DeploymentConfig::takeSecretsFromEnvironment()
{
    // Each call starts afresh: what an earlier call took is forgotten, and its variables are no
    // longer set unless they were put back.
    takenSecrets().clear();
    for (const char* name : SecretNames) {
        if (qEnvironmentVariableIsSet(name)) {
            takenSecrets().insert(name, qgetenv(name));
            qunsetenv(name);
        }
    }
}

// Only what takeSecretsFromEnvironment() took comes back; a key that load() found directly in the
// environment is not in the table.
void DeploymentConfig::returnSecretsToEnvironment()
{
    const QHash<QByteArray, QByteArray>& taken = takenSecrets();
    for (auto it = taken.constBegin(); it != taken.constEnd(); ++it) {
        qputenv(it.key().constData(), it.value());
    }
}

DeploymentConfig DeploymentConfig::load()
{
    Source source;
    DeploymentConfig config;
    config.caCertsPath = source.value("CORVALA_CA_CERTS", QString());
    config.appcastUrl = source.value("CORVALA_APPCAST_URL", QStringLiteral(CORVALA_DEFAULT_APPCAST_URL));

    const QString timeout = source.value("CORVALA_TIMEOUT_MS", QStringLiteral(CORVALA_DEFAULT_TIMEOUT_MS));
    bool ok = false;
    config.timeoutMs = timeout.toInt(&ok);
    // Catches three cases: text such as "10s" and a number too large for int, such as
    // "3000000000", clear ok, while "-5" converts well but is no usable limit.
    if (!ok || config.timeoutMs <= 0) {
        qWarning() << "Invalid transfer timeout, using the default:" << timeout;
        config.timeoutMs = QStringLiteral(CORVALA_DEFAULT_TIMEOUT_MS).toInt();
    }
    config.pinnedService = readPinnedService(source);
    // Must follow readPinnedService(), which may still read the keys from these variables when
    // they were not taken before.
    for (const char* name : SecretNames) {
        qunsetenv(name);
    }
    config.defaultService.kind = bitlyKind(QStringLiteral(CORVALA_DEFAULT_BITLY_API));
    config.defaultService.url = QStringLiteral("https://") + QStringLiteral(CORVALA_DEFAULT_BITLY_HOST);
    return config;
}

const DeploymentConfig& DeploymentConfig::current()
{
    std::optional<DeploymentConfig>& config = currentConfig();
    if (!config) {
        config = load();
    }
    return *config;
}

void DeploymentConfig::setCurrent(const DeploymentConfig& config)
{
    // Called before the first current(), this keeps current() from loading anything. Later it
    // assigns to the same object, so references handed out by current() see the new values.
    currentConfig() = config;
}

QList<QSslCertificate> DeploymentConfig::extraCaCertificates() const
{
    return caCertsPath.isEmpty() ? QList<QSslCertificate>() : extraCertificates(caCertsPath);
}

HttpsOptions DeploymentConfig::httpsOptions() const
{
    HttpsOptions options;
    // A configuration made by hand may leave the limit at 0: the build's default, not an instant time-out.
    options.timeoutMs = timeoutMs > 0 ? timeoutMs : QByteArray(CORVALA_DEFAULT_TIMEOUT_MS).toInt();
    options.caFile = caCertsPath;
    if (!caCertsPath.isEmpty()) {
        // The path is captured by value, so the function can outlive this configuration. The file
        // is read at the first call, not here.
        options.extraRoots = [path = caCertsPath] { return extraCertificates(path); };
    }
    return options;
}
