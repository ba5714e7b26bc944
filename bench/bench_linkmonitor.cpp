// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one clipboard change seen by the link monitor, for 1, 100 and 1000 patterns, on the three
// paths: rejected early (unchanged text), rejected after the pattern scan (no match), and matched
// (up to building the request: no token is configured, so nothing is sent and no quota is used).
// Each measured change is the clipboard write itself plus the monitor's handling of it; the
// "baseline" rows measure the clipboard write alone.
// shortening: one whole shortening against the local stand-in, from the copy to the short link on
// the clipboard and its row written, with an empty history and with one of 10,000 rows.
// historyStep: what the history adds to the event loop on its own, the row written after a
// shortening and the look-up before one, with 0 and 10,000 rows.
#include "DeploymentConfig.h"
#include "HistoryStore.h"
#include "HttpsClient.h"
#include "LinkMonitor.h"
#include "ServiceCatalogue.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "ShortenerService.h"
#include "ShortenerStandIn.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The service a deployment's values choose, as the application's wiring makes it.
std::unique_ptr<ShortenerService> serviceFor(const DeploymentConfig& config)
{
    return ServiceCatalogue::create(
        ServiceChoice::resolve(config.pinnedService, ServiceChoice(), config.defaultService));
}

enum class Path {
    Baseline,
    Unchanged,
    NoMatch,
    Matched,
};

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

// Written straight to the store: adding 1000 patterns one by one rebuilds the list 1000 times.
void storePatterns(int count)
{
    QSettings store(QSettings::IniFormat,
                    QSettings::UserScope,
                    QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
    store.clear();
    store.beginWriteArray(QStringLiteral("clips"), count);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        // The matching site comes last, so a match scans the whole list.
        store.setValue(QStringLiteral("url"),
                       i == count - 1 ? QStringLiteral("example.com") : QStringLiteral("site%1.example.org").arg(i));
    }
    store.endArray();
}

} // namespace

Q_DECLARE_METATYPE(Path)

class BenchLinkMonitor : public QObject
{
    Q_OBJECT

private slots:
    void clipboardChange_data();
    void clipboardChange();
    void shortening_data();
    void shortening();
    void historyStep_data();
    void historyStep();

private:
    // A monitor made as the application makes it, with the service `config` chooses.
    std::unique_ptr<LinkMonitor> makeMonitor(const DeploymentConfig& config, HistoryStore* history);

    SharedSettingsFactory m_settingsFactory;
};

std::unique_ptr<LinkMonitor> BenchLinkMonitor::makeMonitor(const DeploymentConfig& config, HistoryStore* history)
{
    return std::make_unique<LinkMonitor>(
        m_settingsFactory.create(nullptr), new HttpsClient(config.httpsOptions()), history, serviceFor(config));
}

void BenchLinkMonitor::clipboardChange_data()
{
    QTest::addColumn<int>("patterns");
    QTest::addColumn<Path>("path");
    for (int patterns : {1, 100, 1000}) {
        QTest::addRow("baseline, %d patterns", patterns) << patterns << Path::Baseline;
        QTest::addRow("unchanged, %d patterns", patterns) << patterns << Path::Unchanged;
        QTest::addRow("no match, %d patterns", patterns) << patterns << Path::NoMatch;
        QTest::addRow("matched, %d patterns", patterns) << patterns << Path::Matched;
    }
}

void BenchLinkMonitor::clipboardChange()
{
    QFETCH(int, patterns);
    QFETCH(Path, path);
    // QBENCHMARK runs this function more than once; the log lines would swamp the figures.
    const QtMessageHandler previous = qInstallMessageHandler(silence);

    storePatterns(patterns);
    DeploymentConfig config = DeploymentConfig::current();
    config.pinnedService.key.clear();

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("start"));
    const std::unique_ptr<LinkMonitor> made = makeMonitor(config, nullptr);
    LinkMonitor& monitor = *made;
    QCOMPARE(monitor.findChild<Settings*>()->patterns().size(), patterns);
    if (path != Path::Baseline) {
        QVERIFY(monitor.start());
    }

    const QString url = path == Path::NoMatch ? QStringLiteral("https://www.example.net/some/page?id=")
                                              : QStringLiteral("https://www.example.com/some/page?id=");
    const QStringList texts = {url + QLatin1Char('1'), url + QLatin1Char('2')};
    int errors = 0;
    connect(&monitor, &LinkMonitor::error, this, [&errors] { ++errors; });
    clipboard->setText(texts.at(0));
    errors = 0;
    int i = 0;

    QBENCHMARK
    {
        // Unchanged: the same text again. Otherwise two texts in turn, so each change is new.
        clipboard->setText(path == Path::Unchanged ? texts.at(0) : texts.at(++i % 2));
    }
    qInstallMessageHandler(previous);
    QVERIFY(path != Path::Matched || errors > 0);
    QVERIFY(path == Path::Matched || errors == 0);
}

void BenchLinkMonitor::shortening_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("empty history") << 0;
    QTest::newRow("10000 rows in the history") << HistoryStore::MaxRows;
}

void BenchLinkMonitor::shortening()
{
    QFETCH(int, rows);
    const QtMessageHandler previous = qInstallMessageHandler(silence);
    storePatterns(1);
    QTemporaryDir dir;
    const QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(ShortenerStandIn::createCertificate(certificate, key));
    ShortenerStandIn standIn;
    QVERIFY(standIn.listen(certificate, key));
    standIn.setExpectedToken("bench-token");

    HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
    for (int i = 0; i < rows; ++i) {
        history.add({0,
                     QDateTime::currentDateTimeUtc(),
                     QStringLiteral("https://example.com/old/%1").arg(i),
                     QStringLiteral("https://bit.ly/old%1").arg(i),
                     QStringLiteral("bitly"),
                     QStringLiteral("127.0.0.1")});
    }
    QCOMPARE(history.count(), rows);

    DeploymentConfig config;
    config.pinnedService = {QStringLiteral("bitly"),
                            QStringLiteral("https://127.0.0.1:%1").arg(standIn.serverPort()),
                            QString(),
                            QStringLiteral("bench-token")};
    config.caCertsPath = certificate;
    config.timeoutMs = 30000;
    QGuiApplication::clipboard()->setText(QStringLiteral("start"));
    const std::unique_ptr<LinkMonitor> made = makeMonitor(config, &history);
    LinkMonitor& monitor = *made;
    QVERIFY(monitor.start());
    QSignalSpy clipped(&monitor, &LinkMonitor::linkClipped);
    QSignalSpy written(&history, &HistoryStore::changed);

    int i = 0;
    QBENCHMARK
    {
        // A new link each time: a reused one would skip the request.
        QGuiApplication::clipboard()->setText(QStringLiteral("https://www.example.com/new/%1").arg(++i));
        QVERIFY(clipped.wait());
        QVERIFY(written.wait());
    }
    qInstallMessageHandler(previous);
    QVERIFY(history.count() <= HistoryStore::MaxRows);
}

void BenchLinkMonitor::historyStep_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("lookUp");
    for (int rows : {0, HistoryStore::MaxRows}) {
        QTest::addRow("write, %d rows", rows) << rows << false;
        QTest::addRow("look-up, %d rows", rows) << rows << true;
    }
}

void BenchLinkMonitor::historyStep()
{
    QFETCH(int, rows);
    QFETCH(bool, lookUp);
    QTemporaryDir dir;
    HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
    const auto entry = [](int i) {
        return HistoryEntry{0,
                            QDateTime::currentDateTimeUtc(),
                            QStringLiteral("https://example.com/old/%1").arg(i),
                            QStringLiteral("https://bit.ly/old%1").arg(i),
                            QStringLiteral("bitly"),
                            QStringLiteral("bit.ly"),
                            QString()};
    };
    for (int i = 0; i < rows; ++i) {
        history.add(entry(i));
    }
    int i = rows;
    QBENCHMARK
    {
        if (lookUp) {
            history.findShortLink(QStringLiteral("https://example.com/missing"), "bitly", "bit.ly");
            history.isShortLink(QStringLiteral("https://example.com/missing"));
        } else {
            QVERIFY(history.add(entry(++i)));
        }
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Filling a history of 10,000 rows one shortening at a time takes longer than QtTest's 5 minutes.
    qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    setApplicationIdentity();
    QApplication app(argc, argv);
    BenchLinkMonitor bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_linkmonitor.moc"
