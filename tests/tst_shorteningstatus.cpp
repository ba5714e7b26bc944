// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShorteningStatus.h"

#include <QLocale>
#include <QtTest>

// Checks the texts and the change signal of ShorteningStatus without a server. quotaText() passes
// in a function that returns a fixed quota and counts its calls, which shows when the status looks
// and whether an unchanged result is announced again. errorLastsUntilTheNextSuccess() sets and
// clears the error and the pause by hand.
class TestShorteningStatus : public QObject
{
    Q_OBJECT

private slots:
    void quotaText_data();
    void quotaText();
    void errorLastsUntilTheNextSuccess();
};

void TestShorteningStatus::quotaText_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<qint64>("freesInSeconds");
    QTest::addColumn<QString>("start");
    // The moment column has no effect on this text, which names a time just when nothing is left.
    QTest::newRow("some left") << 184 << qint64(0) << "184 of 200 requests left today";
    QTest::newRow("none left") << 0 << qint64(3600) << "No requests left today; the next can be sent at ";
}

// The window says how many requests are left, and when none is, when the next one frees up.
void TestShorteningStatus::quotaText()
{
    QFETCH(int, left);
    QFETCH(qint64, freesInSeconds);
    QFETCH(QString, start);
    const QDateTime next = QDateTime::currentDateTime().addSecs(freesInSeconds);
    int looks = 0;
    // The function captures locals by reference, so they are declared before the status and
    // outlive it.
    ShorteningStatus status(
        [&] {
            ++looks;
            return ShorteningStatus::QuotaLook{left, 200, next};
        },
        nullptr);
    // Not at start: only when the window looks.
    QCOMPARE(looks, 0);
    QSignalSpy changed(&status, &ShorteningStatus::changed);
    status.refresh();
    QCOMPARE(looks, 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(status.requestsLeft(), left);
    QVERIFY2(status.quotaText().startsWith(start), qPrintable(status.quotaText()));
    if (left == 0) {
        QVERIFY(status.quotaText().endsWith(ShorteningStatus::timeText(next, QDateTime::currentDateTime())));
    }
    // Nothing new: nothing to redraw.
    status.refresh();
    QCOMPARE(changed.size(), 1);
}

void TestShorteningStatus::errorLastsUntilTheNextSuccess()
{
    // An empty function will do here, because this test does not call refresh().
    ShorteningStatus status({}, nullptr);
    status.setLastError(QStringLiteral("The server refused the connection."));
    QCOMPARE(status.lastError(), QStringLiteral("The server refused the connection."));
    status.setServiceMissing(true);
    QVERIFY(status.serviceMissing());
    status.clearError();
    QCOMPARE(status.lastError(), QString());
    const QDateTime until = QDateTime::currentDateTime().addSecs(3600);
    status.setPausedUntil(until);
    QCOMPARE(status.pausedUntil(), ShorteningStatus::timeText(until, QDateTime::currentDateTime()));
    // An invalid date ends the pause and leaves an empty text.
    status.setPausedUntil(QDateTime());
    QCOMPARE(status.pausedUntil(), QString());
}

QTEST_APPLESS_MAIN(TestShorteningStatus)
#include "tst_shorteningstatus.moc"
