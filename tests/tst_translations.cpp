// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QtTest>

// Installs the translation for a locale and checks two results: which language was loaded, and
// what a menu text of the application becomes. Each row names a locale with both expected values.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void followsTheUsersLanguage_data();
    void followsTheUsersLanguage();
};

void TestTranslations::followsTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("quit");
    QTest::newRow("German") << "de-DE"
                            << "de"
                            << "Beenden";
    QTest::newRow("Austrian German finds German") << "de-AT"
                                                  << "de"
                                                  << "Beenden";
    // An empty language means that no file was installed, and translate() then returns the source
    // text. As this row follows the German ones, it would also fail if their translator were still
    // active.
    QTest::newRow("English keeps the source texts") << "en-GB"
                                                    << ""
                                                    << "Quit";
    QTest::newRow("a language without a translation") << "fr-FR"
                                                      << ""
                                                      << "Quit";
}

// The German file is compiled into the resources; a regional variant finds its language's file.
void TestTranslations::followsTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, loaded);
    QFETCH(QString, quit);
    Translations translations;
    translations.install(QLocale(locale));
    QCOMPARE(translations.language(), loaded);
    // The context and the source text together form the key, so both must match the entry in the
    // translation file.
    QCOMPARE(QCoreApplication::translate("TrayMenu", "Quit"), quit);
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
