// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildConfig.h"
#include "ServiceCatalogue.h"
#include "ShortenerService.h"

#include <QtTest>

Q_DECLARE_METATYPE(ServiceChoice)

namespace {

ServiceChoice choice(const QString& kind,
                     const QString& url = QString(),
                     const QString& key = QString(),
                     const QString& domain = QString())
{
    return ServiceChoice{kind, url, domain, key};
}

} // namespace

class TestServiceCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void checkServerUrl_data();
    void checkServerUrl();
    void resolve_data();
    void resolve();
    void create_data();
    void create();
};

void TestServiceCatalogue::checkServerUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");

    const QString useHttps = QStringLiteral("Use an https:// address.");
    const QString notWeb = QStringLiteral("This is not a web address.");
    QTest::newRow("https host") << "https://sho.rt" << QString();
    QTest::newRow("https host, port and path prefix") << "https://example.org:8443/shlink/" << QString();
    QTest::newRow("https IPv6") << "https://[2001:db8::1]:8443" << QString();
    QTest::newRow("http localhost") << "http://localhost:8080" << QString();
    QTest::newRow("http LOCALHOST") << "http://LOCALHOST" << QString();
    QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080" << QString();
    QTest::newRow("http 127.200.3.4") << "http://127.200.3.4/" << QString();
    QTest::newRow("http ::1") << "http://[::1]:8080" << QString();
    QTest::newRow("http on the network") << "http://sho.rt" << useHttps;
    QTest::newRow("http 10.0.0.1") << "http://10.0.0.1" << useHttps;
    QTest::newRow("http 128.0.0.1") << "http://128.0.0.1" << useHttps;
    QTest::newRow("http name starting with localhost") << "http://localhost.evil.example" << useHttps;
    QTest::newRow("ftp") << "ftp://sho.rt" << useHttps;
    QTest::newRow("javascript") << "javascript:alert(1)" << notWeb;
    QTest::newRow("no scheme") << "sho.rt" << useHttps;
    QTest::newRow("no host") << "https://" << notWeb;
    QTest::newRow("words") << "my server" << notWeb;
    QTest::newRow("space in host") << "https://sho rt" << notWeb;
    QTest::newRow("empty") << ""
                           << "Enter the address of the server.";
    QTest::newRow("user and password") << "https://admin:secret@sho.rt"
                                       << "Leave the user name and password out of the address.";
    QTest::newRow("query") << "https://sho.rt/?signature=x"
                           << "Leave \"?\" and \"#\" and what follows them out of the address.";
    QTest::newRow("fragment") << "https://sho.rt/#x"
                              << "Leave \"?\" and \"#\" and what follows them out of the address.";
}

void TestServiceCatalogue::checkServerUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, reason);
    QCOMPARE(ShortenerService::checkServerUrl(url), reason);
}

void TestServiceCatalogue::resolve_data()
{
    QTest::addColumn<ServiceChoice>("pinned");
    QTest::addColumn<ServiceChoice>("user");
    QTest::addColumn<ServiceChoice>("defaults");
    QTest::addColumn<ServiceChoice>("expected");

    const ServiceChoice none;
    const ServiceChoice defaults = choice("bitly", "https://api-ssl.bitly.com");
    const ServiceChoice userShlink = choice("shlink", "https://s.example", "user-key");

    QTest::newRow("nothing chosen: the build's service") << none << none << defaults << defaults;
    QTest::newRow("user's choice") << none << userShlink << defaults << userShlink;
    QTest::newRow("user's Bitly key with the build's address")
        << none << choice("bitly", QString(), "token") << defaults
        << choice("bitly", "https://api-ssl.bitly.com", "token");
    QTest::newRow("user's own Bitly address") << none << choice("bitly", "https://127.0.0.1:8443", "token") << defaults
                                              << choice("bitly", "https://127.0.0.1:8443", "token");
    QTest::newRow("pinned kind overrides the user's, user's values dropped")
        << choice("kutt") << userShlink << defaults << choice("kutt");
    QTest::newRow("pinned kind equal to the user's keeps the user's values")
        << choice("shlink") << userShlink << defaults << userShlink;
    QTest::newRow("pinned address wins over the user's")
        << choice(QString(), "https://pinned.example") << userShlink << defaults
        << choice("shlink", "https://pinned.example", "user-key");
    QTest::newRow("pinned key wins over the user's") << choice(QString(), QString(), "pinned-key") << userShlink
                                                     << defaults << choice("shlink", "https://s.example", "pinned-key");
    QTest::newRow("pinned everything") << choice("yourls", "https://y.example", "sig") << userShlink << defaults
                                       << choice("yourls", "https://y.example", "sig");
    QTest::newRow("build's address not given to another kind")
        << none << choice("bitly-v3", QString(), "token") << defaults << choice("bitly-v3", QString(), "token");
    QTest::newRow("build's address with a pinned kind of its own") << choice("bitly") << none << defaults << defaults;
    QTest::newRow("build's key is never used")
        << none << none << choice("bitly", QString(), "build-key") << choice("bitly");
    QTest::newRow("user's domain for Bitly") << none << choice("bitly", QString(), "token", "go.example") << defaults
                                             << choice("bitly", "https://api-ssl.bitly.com", "token", "go.example");
    QTest::newRow("pinned domain wins") << choice(QString(), QString(), QString(), "pinned.example")
                                        << choice("bitly", QString(), "token", "go.example") << defaults
                                        << choice("bitly", "https://api-ssl.bitly.com", "token", "pinned.example");
    QTest::newRow("user's values without a kind are not used")
        << none << choice(QString(), "https://s.example", "key") << defaults << defaults;
    QTest::newRow("is.gd needs nothing") << none << choice("isgd") << defaults << choice("isgd");
}

void TestServiceCatalogue::resolve()
{
    QFETCH(ServiceChoice, pinned);
    QFETCH(ServiceChoice, user);
    QFETCH(ServiceChoice, defaults);
    QFETCH(ServiceChoice, expected);

    const ServiceChoice result = ServiceChoice::resolve(pinned, user, defaults);
    QCOMPARE(result.kind, expected.kind);
    QCOMPARE(result.url, expected.url);
    QCOMPARE(result.domain, expected.domain);
    QCOMPARE(result.key, expected.key);
}

void TestServiceCatalogue::create_data()
{
    QTest::addColumn<ServiceChoice>("choice");
    QTest::addColumn<QString>("url"); // the request's, without the query; empty: none is built
    QTest::addColumn<QString>("error");

    const QString missingServer
        = QStringLiteral("No server address is configured for the shortening service. Choose a service in Settings.");
    QTest::newRow("bitly") << choice("bitly", QString(), "t") << "https://" CORVALA_DEFAULT_BITLY_HOST "/v4/shorten"
                           << QString();
    QTest::newRow("bitly-v3") << choice("bitly-v3", QString(), "t")
                              << "https://" CORVALA_DEFAULT_BITLY_HOST "/v3/shorten" << QString();
    QTest::newRow("bitly at the stand-in")
        << choice("bitly", "https://127.0.0.1:8443", "t") << "https://127.0.0.1:8443/v4/shorten" << QString();
    QTest::newRow("bitly at a legacy host:port")
        << choice("bitly", "127.0.0.1:8443", "t") << "https://127.0.0.1:8443/v4/shorten" << QString();
    QTest::newRow("shlink") << choice("shlink", "https://s.example", "k") << "https://s.example/rest/v3/short-urls"
                            << QString();
    QTest::newRow("yourls") << choice("yourls", "https://y.example", "k") << "https://y.example/yourls-api.php"
                            << QString();
    QTest::newRow("kutt") << choice("kutt", "https://kutt.it", "k") << "https://kutt.it/api/v2/links" << QString();
    QTest::newRow("isgd") << choice("isgd") << "https://is.gd/create.php" << QString();
    QTest::newRow("v.gd") << choice("isgd", "https://v.gd") << "https://v.gd/create.php" << QString();
    QTest::newRow("unknown kind is Bitly")
        << choice("tinyurl", QString(), "t") << "https://" CORVALA_DEFAULT_BITLY_HOST "/v4/shorten" << QString();
    QTest::newRow("shlink without an address") << choice("shlink", QString(), "k") << "" << missingServer;
    QTest::newRow("kutt without an address") << choice("kutt", QString(), "k") << "" << missingServer;
    QTest::newRow("yourls without a key")
        << choice("yourls", "https://y.example") << ""
        << "No access token is configured for the shortening service. Choose a service in Settings.";
}

void TestServiceCatalogue::create()
{
    QFETCH(ServiceChoice, choice);
    QFETCH(QString, url);
    QFETCH(QString, error);

    const std::unique_ptr<ShortenerService> service = ServiceCatalogue::create(choice);
    QVERIFY(service);
    const ShortenerRequest request = service->createRequest(QUrl(QStringLiteral("https://example.com/a")));
    QCOMPARE(request.request.url().toString(QUrl::RemoveQuery), url);
    QCOMPARE(service->errorString(), error);
}

QTEST_GUILESS_MAIN(TestServiceCatalogue)
#include "tst_servicecatalogue.moc"
