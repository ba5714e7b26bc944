// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of making the quota's counter durable after a request: Settings::save() when only the
// counter changed (its digits rewritten where they stand), against the store's own write of the
// same value (QSettings: lock file, whole new copy, each made durable). Run through tests/isolated.
#include "Settings.h"

#include <QSettings>
#include <QtTest>

class BenchCounter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void counterSaved_data();
    void counterSaved();
};

void BenchCounter::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("corvala.net"));
    QCoreApplication::setApplicationName(QStringLiteral("corvala"));
    // A file as a user's looks after some use: a service, a few patterns, the counters.
    Settings settings;
    settings.setServiceKind(QStringLiteral("bitly"));
    settings.setServiceUrl(QStringLiteral("https://api-ssl.bitly.com"));
    for (int i = 0; i < 20; ++i) {
        settings.addPattern(QStringLiteral("site%1.example.com").arg(i));
    }
    settings.setLeasingStartUtc(quint32(QDateTime::currentSecsSinceEpoch()));
    settings.setQueriesLeft(199);
    settings.save();
}

void BenchCounter::counterSaved_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("in place") << true;
    QTest::newRow("through the store") << false;
}

void BenchCounter::counterSaved()
{
    QFETCH(bool, inPlace);
    Settings settings;
    QSettings store(QSettings::IniFormat,
                    QSettings::UserScope,
                    QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
    // Two digits always, so every write can stand where the last one stood.
    quint32 count = 99;
    QBENCHMARK
    {
        count = count > 10 ? count - 1 : 99;
        if (inPlace) {
            settings.holdQueriesLeft(count);
            settings.save();
        } else {
            store.setValue(QStringLiteral("r2"), count);
            store.sync();
        }
    }
}

QTEST_GUILESS_MAIN(BenchCounter)
#include "bench_counter.moc"
