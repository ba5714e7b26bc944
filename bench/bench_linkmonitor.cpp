// Cost of one clipboard change seen by the link monitor, for 1, 100 and 1000 patterns, on the three
// paths: rejected early (unchanged text), rejected after the pattern scan (no match), and matched
// (up to building the request: no token is configured, so nothing is sent and no quota is used).
// Each measured change is the clipboard write itself plus the monitor's handling of it; the
// "baseline" rows measure the clipboard write alone.
#include "App.h"
#include "AppContext.h"
#include "DeploymentConfig.h"
#include "EventBasedLinkMonitor.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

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
};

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
    DeploymentConfig::setCurrent(config);

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("start"));
    EventBasedLinkMonitor monitor;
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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setApplicationIdentity();
    App app(argc, argv);
    App::context()->initialize();
    BenchLinkMonitor bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_linkmonitor.moc"
