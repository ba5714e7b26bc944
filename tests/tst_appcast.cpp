// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Appcast.h"

#include <QtTest>

// Qt Test runs each private slot as a test, except that newest_data() supplies the rows for
// newest(). feed() is static and not a slot, so it is not run as one.
class TestAppcast : public QObject
{
    Q_OBJECT

private slots:
    void newest_data();
    void newest();
    void itemFields();

private:
    static QByteArray feed(const QString& items);
};

QByteArray TestAppcast::feed(const QString& items)
{
    // Both prefixes must be bound here, or the XML in the rows that uses them would not be well
    // formed.
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"
     xmlns:other="urn:other">
  <channel><title>Corvala</title>%1</channel>
</rss>)")
        .arg(items)
        .toUtf8();
}

void TestAppcast::newest_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected"); // empty: nothing newer than 0.13.1

    const QString item = QStringLiteral(R"(<item><link>https://corvala.example/%1</link>%2</item>)");
    // With no short version the attribute is left out altogether, not written empty.
    auto enclosure = [&](const QString& version, const QString& shortVersion = QString()) {
        const QString shortAttribute = shortVersion.isEmpty()
            ? QString()
            : QStringLiteral(R"( sparkle:shortVersionString="%1")").arg(shortVersion);
        return item.arg(version,
                        QStringLiteral(R"(<enclosure url="https://corvala.example/x" sparkle:version="%1"%2/>)")
                            .arg(version, shortAttribute));
    };

    // The highest version stands in the middle, so taking the first or the last item fails.
    QTest::newRow("newest of several, in any order")
        << feed(enclosure("0.14") + enclosure("1.2.0") + enclosure("0.13.2")) << "1.2.0";
    // As text "0.9.9" would sort above "0.13.10"; by number 13 beats 9.
    QTest::newRow("compared as numbers, not as text") << feed(enclosure("0.9.9") + enclosure("0.13.10")) << "0.13.10";
    QTest::newRow("same version") << feed(enclosure("0.13.1")) << "";
    QTest::newRow("trailing zero is the same version") << feed(enclosure("0.13.1.0")) << "";
    // 2000 decides that the item is newer, while 2.0 is only what the user sees.
    QTest::newRow("short version string is shown") << feed(enclosure("2000", "2.0")) << "2.0";
    QTest::newRow("version as an item element")
        << feed(item.arg("el",
                         "<sparkle:version>1.5</sparkle:version><sparkle:shortVersionString>1.5 "
                         "beta</sparkle:shortVersionString>"))
        << "1.5 beta";
    // The element's 0.13.1 equals the current version, so nothing is newer; reading the
    // enclosure's 9.0 would yield an update.
    QTest::newRow("item element wins over the enclosure") << feed(item.arg(
        "both",
        R"(<sparkle:version>0.13.1</sparkle:version><enclosure url="https://corvala.example/x" sparkle:version="9.0"/>)"))
                                                          << "";
    // Matching on the local name alone would pick up 9.0; the Sparkle value 0.1 is older than
    // 0.13.1.
    QTest::newRow("other namespace is not Sparkle") << feed(
        item.arg("other", R"(<enclosure url="https://corvala.example/x" other:version="9.0" sparkle:version="0.1"/>)"))
                                                    << "";
}

void TestAppcast::newest()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    const Appcast appcast = Appcast::parse(document);
    QVERIFY2(appcast.isValid(), qPrintable(appcast.error()));
    const std::optional<AppcastItem> newer = appcast.newerThan(QVersionNumber(0, 13, 1));
    // No newer item becomes a null QString, which compares equal to the empty string in the rows.
    QCOMPARE(newer ? newer->displayVersion : QString(), expected);
}

void TestAppcast::itemFields()
{
    const Appcast appcast = Appcast::parse(feed(QStringLiteral(R"(
<item>
  <title> Corvala 1.4 </title>
  <link> https://corvala.example/releases/1.4 </link>
  <description>Faster.</description>
  <enclosure url="https://corvala.example/corvala-1.4.exe" sparkle:version="1.4.0"/>
</item>)")));
    QVERIFY2(appcast.isValid(), qPrintable(appcast.error()));
    // A failed QCOMPARE returns from the test, so first() is never called on an empty list.
    QCOMPARE(appcast.items().size(), 1);
    const AppcastItem item = appcast.items().first();
    // The feed has spaces around the title and link; both must come back trimmed.
    QCOMPARE(item.title, QStringLiteral("Corvala 1.4"));
    QCOMPARE(item.link, QUrl(QStringLiteral("https://corvala.example/releases/1.4")));
    // QVersionNumber does not treat 1.4 and 1.4.0 as equal, so the parsed version has to keep its
    // trailing zero.
    QCOMPARE(item.version, QVersionNumber(1, 4, 0));
    // Without a short version string, the display text falls back to the version as written.
    QCOMPARE(item.displayVersion, QStringLiteral("1.4.0"));
}

QTEST_GUILESS_MAIN(TestAppcast)
#include "tst_appcast.moc"
