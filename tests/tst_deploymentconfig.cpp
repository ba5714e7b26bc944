// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeploymentConfig.h"
#include "TestSupport.h"

#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

// Checks which shortening service DeploymentConfig::load() pins from environment variables and the
// deployment file, and that keys do not stay in the environment that child processes inherit. A
// row fills both sources, loads the configuration and compares the pinned service field by field.
// Three things outlive a single case: the environment, the file, and the keys DeploymentConfig has
// taken; init() empties them in that dependence before and after each case. A variable used by a
// new row belongs in this list, or it leaks into later rows.
const QList<QByteArray> ServiceNames = {"CORVALA_SERVICE",
                                        "CORVALA_SERVICE_URL",
                                        "CORVALA_SERVICE_KEY",
                                        "CORVALA_BITLY_TOKEN",
                                        "CORVALA_BITLY_HOST",
                                        "CORVALA_BITLY_API",
                                        "CORVALA_BITLY_DOMAIN"};

} // namespace

class TestDeploymentConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pinnedService_data();
    void pinnedService();
    void defaultServiceIsTheBuilds();
    void keyLeavesTheEnvironment_data();
    void keyLeavesTheEnvironment();

private:
    static QByteArray childEnvironment();
    static void writeFile(const QStringList& lines);
};

// The order matters: the variables go first, so that the take that follows finds nothing. The
// other way round it would pick up the keys of the earlier case again.
void TestDeploymentConfig::init()
{
    for (const QByteArray& name : ServiceNames) {
        qunsetenv(name.constData());
    }
    // Forgets the keys an earlier case took.
    DeploymentConfig::takeSecretsFromEnvironment();
    writeFile({});
}

void TestDeploymentConfig::cleanup()
{
    // Runs after the last case too, so no test values remain in the file or the environment.
    init();
}

// Through QSettings, whose cache of the file would otherwise miss a rewrite within the same second.
void TestDeploymentConfig::writeFile(const QStringList& lines)
{
    QSettings file(DeploymentConfig::deploymentFilePath(), QSettings::IniFormat);
    // Drops the keys of the previous content, so an empty list leaves an empty configuration.
    file.clear();
    for (const QString& line : lines) {
        // Splits at the first "=" only, so a value may itself contain that sign. Each line needs
        // one.
        const int equals = line.indexOf(QLatin1Char('='));
        file.setValue(line.left(equals), line.mid(equals + 1));
    }
    // Writes the changes out now, so that status() reports the result of the writing and load()
    // finds the new content.
    file.sync();
    QCOMPARE(file.status(), QSettings::NoError);
}

// Each row gives the two sources and the service expected from them. An empty expected field means
// that nothing is pinned for it.
void TestDeploymentConfig::pinnedService_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("file"); // key=value
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("domain");

    const QStringList none;
    QTest::newRow("nothing set pins nothing") << none << none << ""
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("service names in the environment")
        << QStringList{"CORVALA_SERVICE=shlink", "CORVALA_SERVICE_URL=https://s.example", "CORVALA_SERVICE_KEY=k1"}
        << none << "shlink"
        << "https://s.example"
        << "k1"
        << "";
    QTest::newRow("service names in the file")
        << none
        << QStringList{"corvala_service=kutt", "corvala_service_url=https://k.example:8443", "corvala_service_key=k2"}
        << "kutt"
        << "https://k.example:8443"
        << "k2"
        << "";
    // The sources are merged per name and not as a whole: the kind "yourls" comes from the
    // environment and hides "kutt", while the address, missing there, still comes from the file.
    QTest::newRow("environment before the file, name by name")
        << QStringList{"CORVALA_SERVICE=yourls"}
        << QStringList{"corvala_service=kutt", "corvala_service_url=https://y.example/"} << "yourls"
        << "https://y.example/"
        << ""
        << "";
    // A variable that is set but empty counts as not set, so "isgd" from the file applies.
    QTest::newRow("empty environment value leaves it to the file")
        << QStringList{"CORVALA_SERVICE="} << QStringList{"corvala_service=isgd"} << "isgd"
        << ""
        << ""
        << "";
    QTest::newRow("kind in capitals") << QStringList{"CORVALA_SERVICE=IsGd"} << none << "isgd"
                                      << ""
                                      << ""
                                      << "";
    // Only the kind is dropped; the key is kept even though no service goes with it. That makes
    // this row useful for the log check in pinnedService() as well.
    QTest::newRow("unknown kind is not pinned")
        << QStringList{"CORVALA_SERVICE=tinyurl", "CORVALA_SERVICE_KEY=unknown-kind-key"} << none << ""
        << ""
        << "unknown-kind-key"
        << "";
    QTest::newRow("address alone") << QStringList{"CORVALA_SERVICE_URL=https://x.example"} << none << ""
                                   << "https://x.example"
                                   << ""
                                   << "";
    // No kind is named here: a Bitly name alone is enough to pin "bitly", and its token becomes
    // the key.
    QTest::newRow("Bitly token pins Bitly") << QStringList{"CORVALA_BITLY_TOKEN=t1"} << none << "bitly"
                                            << ""
                                            << "t1"
                                            << "";
    QTest::newRow("Bitly host becomes an https address")
        << QStringList{"CORVALA_BITLY_HOST=127.0.0.1:8443", "CORVALA_BITLY_TOKEN=t1"} << none << "bitly"
        << "https://127.0.0.1:8443"
        << "t1"
        << "";
    QTest::newRow("Bitly v3 and token in the file")
        << none << QStringList{"corvala_bitly_api=v3", "corvala_bitly_token=t2"} << "bitly-v3"
        << ""
        << "t2"
        << "";
    QTest::newRow("Bitly API V3 in capitals") << QStringList{"CORVALA_BITLY_API=V3"} << none << "bitly-v3"
                                              << ""
                                              << ""
                                              << "";
    // Only v3, in either case, selects "bitly-v3"; another version falls back to "bitly" and is
    // not an error.
    QTest::newRow("unknown Bitly API version is v4") << QStringList{"CORVALA_BITLY_API=v5"} << none << "bitly"
                                                     << ""
                                                     << ""
                                                     << "";
    QTest::newRow("Bitly domain") << QStringList{"CORVALA_BITLY_DOMAIN=go.example"} << none << "bitly"
                                  << ""
                                  << ""
                                  << "go.example";
    // Both sets of names are complete here and disagree. Kind, key and address all come from the
    // service names, and the API version v4 does not turn "bitly-v3" into "bitly".
    QTest::newRow("service names win over the Bitly names") << QStringList{"CORVALA_SERVICE=bitly-v3",
                                                                           "CORVALA_SERVICE_KEY=new",
                                                                           "CORVALA_SERVICE_URL=https://new.example",
                                                                           "CORVALA_BITLY_TOKEN=old",
                                                                           "CORVALA_BITLY_HOST=old.example",
                                                                           "CORVALA_BITLY_API=v4"}
                                                            << none << "bitly-v3"
                                                            << "https://new.example"
                                                            << "new"
                                                            << "";
    // Filling in works across the sources: the token and domain come from the environment, the
    // host from the file.
    QTest::newRow("Bitly names fill what the service names leave")
        << QStringList{"CORVALA_SERVICE=bitly", "CORVALA_BITLY_TOKEN=old", "CORVALA_BITLY_DOMAIN=go.example"}
        << QStringList{"corvala_bitly_host=file.example"} << "bitly"
        << "https://file.example"
        << "old"
        << "go.example";
    // Key and address stay empty although a token and a host are set, because a Bitly token must
    // not be sent to a different service.
    QTest::newRow("Bitly names never reach another service")
        << QStringList{"CORVALA_SERVICE=shlink", "CORVALA_BITLY_TOKEN=t1", "CORVALA_BITLY_HOST=h.example"} << none
        << "shlink"
        << ""
        << ""
        << "";
}

void TestDeploymentConfig::pinnedService()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, file);
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QFETCH(QString, key);
    QFETCH(QString, domain);

    for (const QString& line : environment) {
        const int equals = line.indexOf(QLatin1Char('='));
        // Has to happen before load(), which reads the environment of this process.
        qputenv(line.left(equals).toLatin1().constData(), line.mid(equals + 1).toUtf8());
    }
    writeFile(file);

    // Declared before load(), so that it is in place while the configuration is read.
    const LogCapture log;
    const DeploymentConfig config = DeploymentConfig::load();
    QCOMPARE(config.pinnedService.kind, kind);
    QCOMPARE(config.pinnedService.url, url);
    QCOMPARE(config.pinnedService.key, key);
    QCOMPARE(config.pinnedService.domain, domain);
    for (const QString& line : LogCapture::lines()) {
        // No logged line may contain the key. The test for an empty key comes first because
        // contains() is true for an empty string, which would fail each line in rows without a
        // key.
        QVERIFY2(key.isEmpty() || !line.contains(key), qPrintable(line));
    }
}

// The default service comes from the values compiled in. CORVALA_SERVICE is set to a different
// kind to show that pinning a service leaves the default untouched.
void TestDeploymentConfig::defaultServiceIsTheBuilds()
{
    qputenv("CORVALA_SERVICE", "kutt");
    const DeploymentConfig config = DeploymentConfig::load();
    // Follows the build's setting: "v3" expects "bitly-v3", another value expects "bitly".
    QCOMPARE(config.defaultService.kind,
             QStringLiteral(CORVALA_DEFAULT_BITLY_API) == QLatin1String("v3") ? QStringLiteral("bitly-v3")
                                                                              : QStringLiteral("bitly"));
    QCOMPARE(config.defaultService.url, QStringLiteral("https://") + QStringLiteral(CORVALA_DEFAULT_BITLY_HOST));
    QVERIFY(config.defaultService.key.isEmpty());
}

// Starts a real child and returns what it prints, which shows the environment actually inherited.
// QProcess passes on the variables of this process as they are at the start, so each call gives a
// fresh picture.
QByteArray TestDeploymentConfig::childEnvironment()
{
    QProcess child;
    child.start(QStringLiteral("/usr/bin/env"), {});
    // Waits at most 10000 milliseconds; a timeout, a failed start and a nonzero exit code all end
    // here.
    if (!child.waitForFinished(10000) || child.exitCode() != 0) {
        return QByteArray("env did not run");
    }
    return child.readAllStandardOutput();
}

// Pairs each of the two secret variables with both moments of removal: during load() itself, or
// earlier through takeSecretsFromEnvironment().
void TestDeploymentConfig::keyLeavesTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("takenAtStart");
    QTest::newRow("service key, first read") << QByteArray("CORVALA_SERVICE_KEY") << false;
    QTest::newRow("service key, taken at start") << QByteArray("CORVALA_SERVICE_KEY") << true;
    QTest::newRow("Bitly token, first read") << QByteArray("CORVALA_BITLY_TOKEN") << false;
    QTest::newRow("Bitly token, taken at start") << QByteArray("CORVALA_BITLY_TOKEN") << true;
}

// A child started after the key was read (xdg-open, a bus daemon) does not inherit it, and the
// key is still used.
void TestDeploymentConfig::keyLeavesTheEnvironment()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, takenAtStart);
    // Built from the variable's name in lower case, for example
    // "env-key-corvala_service_key-0123456789", so a match in the child's output can only be the
    // value and not the name.
    const QByteArray key = "env-key-" + name.toLower() + "-0123456789";
    qputenv(name.constData(), key);
    if (takenAtStart) {
        DeploymentConfig::takeSecretsFromEnvironment();
        // Checked before load(), so it is the take alone that must have removed the key.
        QVERIFY(!childEnvironment().contains(key));
    }
    const DeploymentConfig config = DeploymentConfig::load();
    // In the rows taken at start the variable is gone by now, so the key can only come from what
    // DeploymentConfig kept.
    QCOMPARE(config.pinnedService.key, QString::fromLatin1(key));
    const QByteArray seen = childEnvironment();
    // Proves that the child ran and printed an environment. The text returned on failure has no
    // "PATH=" and would otherwise pass the next check, as it has no key either.
    QVERIFY(seen.contains("PATH="));
    QVERIFY2(!seen.contains(key), seen.constData());
    // The variable has to be unset altogether; one left behind with an empty value would still
    // count as set.
    QVERIFY(!qEnvironmentVariableIsSet(name.constData()));

    // Given back only for the program's own image started again in its place.
    if (takenAtStart) {
        DeploymentConfig::returnSecretsToEnvironment();
        // The value must return byte for byte. cleanup() then removes it again for the next case.
        QCOMPARE(qgetenv(name.constData()), key);
    }
}

// The identity is set after the application object exists and before the tests run, since init()
// already writes to the deployment file. The exit code is the result of qExec(), which is 0 when
// nothing failed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    TestDeploymentConfig test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deploymentconfig.moc"
