// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pattern.h"

#include <QtTest>

// Checks how the text of a link pattern becomes two regular expressions, one for the host as
// written and one that may also allow an extra label before it, and how links are matched against
// them. Qt Test runs each slot, calling its "_data" slot first where there is one and then the
// slot once per row. One group of tests pins the exact expressions, another the answers they give
// for real links, and the last goes through a list in which a leading "!" marks an exclusion. Each
// test builds its own patterns, so they share no state and need no order.
class TestPattern : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void match_data();
    void match();
    void quickCheckAgreesWithExpressions_data();
    void quickCheckAgreesWithExpressions();
    void emptyTextKeepsDefaultState();
    void sameTextLeavesExpressionsUntouched();
    void toStringShowsTextAndExpressions();
    void anyCharactersBuildValidExpressions_data();
    void anyCharactersBuildValidExpressions();
    void exclusions_data();
    void exclusions();
};

// The expected expressions are compared as exact text, so a change to how they are built must be
// carried into these rows. The lookahead (?=[/?#]|$) stands where the pattern ends with its host;
// where a path or a query follows, that text itself ends the host. The closing (/.*)? has no end
// anchor after it.
void TestPattern::build_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("regExp");
    QTest::addColumn<QString>("regExpWithSubdomains");

    QTest::newRow("plain host") << "example.com"
                                << R"(^\w+://example\.com(:\d+)?(?=[/?#]|$)(/.*)?)"
                                << R"(^\w+://([\w-]+\.)?example\.com(:\d+)?(?=[/?#]|$)(/.*)?)";
    // A leading "*." becomes an optional label, the same piece that the second expression puts
    // before a plain host. It isn't added twice, so both expressions are equal here.
    QTest::newRow("leading wildcard label") << "*.example.com"
                                            << R"(^\w+://([\w-]+\.)?example\.com(:\d+)?(?=[/?#]|$)(/.*)?)"
                                            << R"(^\w+://([\w-]+\.)?example\.com(:\d+)?(?=[/?#]|$)(/.*)?)";
    // A wildcard in the path is \w+, without the hyphen that a host wildcard takes. With no end
    // anchor, a link to /blog/my-post still matches, on "my" alone.
    QTest::newRow("wildcard path") << "example.com/blog/*"
                                   << R"(^\w+://example\.com(:\d+)?\/blog\/\w+(/.*)?)"
                                   << R"(^\w+://([\w-]+\.)?example\.com(:\d+)?\/blog\/\w+(/.*)?)";
    QTest::newRow("wildcard inside host") << "a*b.org"
                                          << R"(^\w+://a[\w-]+b\.org(:\d+)?(?=[/?#]|$)(/.*)?)"
                                          << R"(^\w+://([\w-]+\.)?a[\w-]+b\.org(:\d+)?(?=[/?#]|$)(/.*)?)";
    // Without a dot after it, the wildcard is a run of at least one character within the label:
    // myexample.com fits, example.com doesn't. A pattern that starts this way gets no optional
    // label in the second expression either.
    QTest::newRow("wildcard glued to host") << "*example.com"
                                            << R"(^\w+://[\w-]+example\.com(:\d+)?(?=[/?#]|$)(/.*)?)"
                                            << R"(^\w+://[\w-]+example\.com(:\d+)?(?=[/?#]|$)(/.*)?)";
    QTest::newRow("own scheme") << "https://example.com"
                                << R"(^https\:\/\/example\.com(:\d+)?(?=[/?#]|$)(/.*)?)"
                                << R"(^https\:\/\/example\.com(:\d+)?(?=[/?#]|$)(/.*)?)";
    // After a scheme of its own the "*." is a mandatory label, unlike the optional one that the
    // same text gives without a scheme.
    QTest::newRow("own scheme with wildcard label") << "https://*.example.com"
                                                    << R"(^https\:\/\/[\w-]+\.example\.com(:\d+)?(?=[/?#]|$)(/.*)?)"
                                                    << R"(^https\:\/\/[\w-]+\.example\.com(:\d+)?(?=[/?#]|$)(/.*)?)";
    // Just the leading "*." is optional. The other two wildcards each need a character, so "b*"
    // doesn't match a label that is "b" alone.
    QTest::newRow("several wildcards") << "*.a*.b*"
                                       << R"(^\w+://([\w-]+\.)?a[\w-]+\.b[\w-]+(:\d+)?(?=[/?#]|$)(/.*)?)"
                                       << R"(^\w+://([\w-]+\.)?a[\w-]+\.b[\w-]+(:\d+)?(?=[/?#]|$)(/.*)?)";
    // A port of the pattern's own replaces the optional one.
    QTest::newRow("own port") << "localhost:8080/x"
                              << R"(^\w+://localhost\:8080\/x(/.*)?)"
                              << R"(^\w+://([\w-]+\.)?localhost\:8080\/x(/.*)?)";
    // The optional port goes between the host and the query, so the end of the host must be found
    // at "?" as well as at "/".
    QTest::newRow("query after host") << "example.com?id=1"
                                      << R"(^\w+://example\.com(:\d+)?\?id\=1(/.*)?)"
                                      << R"(^\w+://([\w-]+\.)?example\.com(:\d+)?\?id\=1(/.*)?)";
}

void TestPattern::build()
{
    QFETCH(QString, text);
    QFETCH(QString, regExp);
    QFETCH(QString, regExpWithSubdomains);

    const Pattern pattern(text);
    QCOMPARE(pattern.pattern(), text);
    QCOMPARE(pattern.regExp().pattern(), regExp);
    QCOMPARE(pattern.regExpWithSubdomains().pattern(), regExpWithSubdomains);
    // Both options carry rows of match_data(): the first lets EXAMPLE.COM match example.com, the
    // second lets \w take letters such as the "ü" in bücher.
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    QCOMPARE(pattern.regExp().patternOptions(), options);
    QCOMPARE(pattern.regExpWithSubdomains().patternOptions(), options);
    // pattern() returns the text even of an expression that can't be compiled, so the comparisons
    // above don't prove that it is usable.
    QVERIFY(pattern.regExp().isValid());
    QVERIFY(pattern.regExpWithSubdomains().isValid());
}

// The two flags are the answers of matches() without and with subdomains. No row is true without
// and false with them: the second expression may only widen the first.
void TestPattern::match_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("withSubdomains");

    QTest::newRow("host") << "example.com"
                          << "https://example.com/a" << true << true;
    QTest::newRow("one extra label") << "example.com"
                                     << "https://sub.example.com/a" << false << true;
    // The optional label is [\w-]+ and a dot, and occurs once. It can take "a." or "b." but not
    // "a.b.", so subdomains means one level here.
    QTest::newRow("two extra labels") << "example.com"
                                      << "https://a.b.example.com/" << false << false;
    QTest::newRow("hyphen in extra label") << "example.com"
                                           << "https://my-blog.example.com/" << false << true;
    QTest::newRow("hyphen in wildcard label") << "*.example.com"
                                              << "https://my-blog.example.com/" << true << true;
    QTest::newRow("hyphen for a wildcard inside host") << "a*b.org"
                                                       << "https://a-b.org/" << true << true;
    QTest::newRow("hyphen in pattern host") << "my-company.com"
                                            << "https://my-company.com/" << true << true;
    QTest::newRow("punycode host") << "xn--bcher-kva.example"
                                   << "https://xn--bcher-kva.example/" << true << true;
    QTest::newRow("upper case") << "example.com"
                                << "HTTPS://EXAMPLE.COM/" << true << true;
    QTest::newRow("port") << "example.com"
                          << "https://example.com:8443/" << true << true;
    QTest::newRow("port before pattern path") << "example.com/blog/*"
                                              << "https://example.com:8443/blog/post" << true << true;
    QTest::newRow("port with extra label") << "example.com"
                                           << "https://sub.example.com:8443" << false << true;
    QTest::newRow("pattern's own port") << "localhost:8080/x"
                                        << "http://localhost:8080/x/y" << true << true;
    // A port in the pattern is literal text and the optional (:\d+)? is left out, so 9090 can't
    // stand in for 8080.
    QTest::newRow("other port than the pattern's") << "localhost:8080/x"
                                                   << "http://localhost:9090/x" << false << false;
    QTest::newRow("host ends at query") << "example.com"
                                        << "https://example.com?q=1" << true << true;
    QTest::newRow("host ends at fragment") << "example.com"
                                           << "https://example.com#top" << true << true;
    QTest::newRow("host at the end") << "example.com"
                                     << "https://example.com" << true << true;
    // After "example.com" the lookahead wants "/", "?", "#" or the end and finds a dot. Without it
    // the expression would stop there and count as a match, since nothing else ties the host's
    // end.
    QTest::newRow("host continues with a label") << "example.com"
                                                 << "https://example.com.evil.net/" << false << false;
    QTest::newRow("host continues with a hyphen") << "example.com"
                                                  << "https://example.com-evil.net/" << false << false;
    QTest::newRow("wildcard host continues") << "*.example.com"
                                             << "https://a.example.com.evil.net/" << false << false;
    // (:\d+)? finds no digit after the colon and takes nothing; the lookahead then sees ":" and
    // fails.
    QTest::newRow("port is digits only") << "example.com"
                                         << "https://example.com:evil.net/" << false << false;
    QTest::newRow("no scheme") << "example.com"
                               << "example.com/x" << false << false;
    QTest::newRow("optional wildcard label") << "*.example.com"
                                             << "https://example.com/" << true << true;
    QTest::newRow("mandatory label after own scheme") << "https://*.example.com"
                                                      << "https://example.com/" << false << false;
    QTest::newRow("longer last label") << "example.com"
                                       << "https://example.community/" << false << false;
    QTest::newRow("unicode word label") << "example.com" << QString::fromUtf8("https://bücher.example.com/") << false
                                        << true;
    // \w+ needs at least one character after "/blog/", so the bare folder isn't taken.
    QTest::newRow("wildcard never empty") << "example.com/blog/*"
                                          << "https://example.com/blog/" << false << false;
    QTest::newRow("upper case pattern") << "EXAMPLE.com"
                                        << "https://example.COM/" << true << true;
    QTest::newRow("path in other case") << "example.com/Blog/*"
                                        << "https://EXAMPLE.com/bLOG/post" << true << true;
    QTest::newRow("own scheme in other case") << "HTTPS://*.Example.com"
                                              << "https://www.example.COM/" << true << true;
    // "x." is the optional label, "ab" fits a[\w-]+ and "bc" fits b[\w-]+. In the next row "cc"
    // has no "b" to start with, and skipping the optional label doesn't help, as the host starts
    // with "x".
    QTest::newRow("runs between wildcards") << "*.a*.b*"
                                            << "https://x.ab.bc/" << true << true;
    QTest::newRow("runs between wildcards, one missing") << "*.a*.b*"
                                                         << "https://x.ab.cc/" << false << false;
    QTest::newRow("other script in other case")
        << QString::fromUtf8("пример.испытание") << QString::fromUtf8("https://ПРИМЕР.испытание/") << true << true;
}

// A link is turned away on a run of text it lacks before any expression is compiled; that must
// never turn away a link the expressions take, whatever the case and the script.
void TestPattern::quickCheckAgreesWithExpressions_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    // The Kelvin sign and, in the next row, the long s are equal to "k" and "s" when case is
    // ignored by Unicode rules. A quick check that compared ASCII letters alone would turn these
    // links away.
    QTest::newRow("Kelvin sign for k") << "kelvin.example" << QString::fromUtf8("https://\u212Aelvin.example/");
    QTest::newRow("long s for s") << "site.example" << QString::fromUtf8("https://\u017Fite.example/");
    QTest::newRow("dotted capital I") << "visit.example" << QString::fromUtf8("https://v\u0130sit.example/");
    QTest::newRow("final sigma") << QString::fromUtf8("σοφία.example") << QString::fromUtf8("https://ΣΟΦΊΑ.example/");
    // Here one character stands against two, which a conversion of the whole text may treat
    // differently from an expression that compares character by character.
    QTest::newRow("sharp s") << "strasse.example" << QString::fromUtf8("https://straße.example/");
    // The dot belongs to the optional label. The link has no ".example.com" in it and yet matches,
    // so the quick check can't ask for that run with its dot.
    QTest::newRow("wildcard label dot") << "*.example.com"
                                        << "https://example.com/";
    QTest::newRow("scheme in capitals") << "https://example.com"
                                        << "HTTPS://example.com/";
}

// The rows hold no expected answer: the expressions are the reference, and matches() must agree
// with them whether they take the link or not.
void TestPattern::quickCheckAgreesWithExpressions()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const Pattern built(pattern);
    QCOMPARE(built.matches(text, false), built.regExp().match(text).hasMatch());
    QCOMPARE(built.matches(text, true), built.regExpWithSubdomains().match(text).hasMatch());
}

void TestPattern::match()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QFETCH(bool, withSubdomains);

    const Pattern entry(pattern);
    QCOMPARE(entry.matches(text, false), plain);
    QCOMPARE(entry.matches(text, true), withSubdomains);
}

void TestPattern::emptyTextKeepsDefaultState()
{
    // Braces, because with parentheses this line would declare a function instead of an object.
    const Pattern pattern{QString()};
    QVERIFY(pattern.isNull());
    QVERIFY(pattern.regExp().pattern().isEmpty());
    QVERIFY(Pattern(QStringLiteral("")).isNull());
    // An empty expression matches everything.
    QVERIFY(pattern.matches(QStringLiteral("https://anything.org/"), true));
    QVERIFY(Pattern().isNull());
}

// The second change checks the other side: a different text must rebuild the expressions, or the
// pattern would go on matching its former host.
void TestPattern::sameTextLeavesExpressionsUntouched()
{
    Pattern pattern(QStringLiteral("example.com"));
    // A copy, so it keeps the first expression whatever setPattern() does to the pattern.
    const QRegularExpression before = pattern.regExp();
    pattern.setPattern(QStringLiteral("example.com"));
    // Assignment of a new expression would detach; the shared data stays the same.
    QCOMPARE(pattern.regExp(), before);
    pattern.setPattern(QStringLiteral("example.org"));
    QCOMPARE(pattern.regExp().pattern(), QStringLiteral(R"(^\w+://example\.org(:\d+)?(?=[/?#]|$)(/.*)?)"));
}

// The "%2" in the text looks like a place marker of QString::arg(). It must come out as it is, and
// not be filled with one of the other values.
void TestPattern::toStringShowsTextAndExpressions()
{
    QCOMPARE(Pattern(QStringLiteral("a%2.org")).toString(),
             QStringLiteral(R"({pattern=a%2.org, regExp=^\w+://a\%2\.org(:\d+)?(?=[/?#]|$)(/.*)?, )"
                            R"(regExpWithSubdomains=^\w+://([\w-]+\.)?a\%2\.org(:\d+)?(?=[/?#]|$)(/.*)?})"));
}

void TestPattern::anyCharactersBuildValidExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and brackets") << R"("x'[(a{2}|b)]"*.org)";
    QTest::newRow("backslashes") << R"(a\\b\*\w+://)";
    // The length is given because the text would otherwise end at the NUL, leaving just "a".
    QTest::newRow("nul") << QString::fromUtf16(u"a\0b.org", 7);
    // Each wildcard needs a character of its own. The near miss in the test has 2001 after its
    // scheme, too few for 2083.
    QTest::newRow("2083 wildcards") << QString(2083, QLatin1Char('*'));
    // The hardest row: 1000 times "*a" needs at least 2000 characters, and the near miss has
    // exactly 2000 letters "a". Everything fits until the final hyphen, where the host has to end.
    QTest::newRow("wildcards between letters") << QString(QStringLiteral("*a")).repeated(1000);
    // This one needs 1000 hyphens, and the near miss has one.
    QTest::newRow("wildcards between hyphens") << QString(QStringLiteral("*-")).repeated(1000);
    QTest::newRow("separators only") << QStringLiteral(":///?#");
    QTest::newRow("wildcard label alone") << QStringLiteral("*.");
    QTest::newRow("colons in host") << QStringLiteral("*:*:*");
}

void TestPattern::anyCharactersBuildValidExpressions()
{
    QFETCH(QString, text);
    const Pattern pattern(text);
    QVERIFY(pattern.regExp().isValid());
    QVERIFY(pattern.regExpWithSubdomains().isValid());

    // Texts that almost match make a backtracking engine work hardest; they must still end
    // (the test's time limit catches a runaway match).
    const QString nearMiss = QStringLiteral("https://") + QString(2000, QLatin1Char('a')) + QStringLiteral("-");
    // Asked both ways, because the two expressions can differ and each has to give up in time.
    QVERIFY(!pattern.matches(nearMiss, true));
    QVERIFY(!pattern.matches(nearMiss, false));
}

void TestPattern::exclusions_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("matched"); // empty: none
    QTest::addColumn<QString>("excludedBy");

    const QStringList site{"example.com/*", "!example.com/private/*"};
    QTest::newRow("outside the exclusion") << site << "https://example.com/blog/a"
                                           << "example.com/*"
                                           << "";
    QTest::newRow("inside it") << site << "https://example.com/private/a"
                               << ""
                               << "!example.com/private/*";
    // The same two entries in the other order give the same result: an exclusion counts wherever
    // it stands in the list.
    QTest::newRow("exclusion first") << QStringList{"!example.com/private/*", "example.com/*"}
                                     << "https://example.com/private/a"
                                     << ""
                                     << "!example.com/private/*";
    QTest::newRow("exclusion after a later match")
        << QStringList{"other.org", "example.com", "foo.net", "!*.example.com/admin"}
        << "https://www.example.com/admin/x"
        << ""
        << "!*.example.com/admin";
    // A link that an exclusion doesn't cover isn't taken because of that; some ordinary pattern
    // has to match it.
    QTest::newRow("exclusion alone takes nothing") << QStringList{"!example.com"} << "https://example.org/"
                                                   << ""
                                                   << "";
    // Both entries match, and the one earlier in the list is reported, not the shorter or the
    // longer one.
    QTest::newRow("first match wins") << QStringList{"example.com/a", "example.com"} << "https://example.com/a/1"
                                      << "example.com/a"
                                      << "";
}

void TestPattern::exclusions()
{
    QFETCH(QStringList, list);
    QFETCH(QString, link);
    QFETCH(QString, matched);
    QFETCH(QString, excludedBy);

    Patterns patterns;
    for (const QString& text : list) {
        patterns.append(Pattern(text));
    }
    // Starts as null, so that a row without an exclusion compares as empty even if findMatch()
    // doesn't write to it.
    const Pattern* exclusion = nullptr;
    const Pattern* found = findMatch(patterns, link, true, &exclusion);
    QCOMPARE(found ? found->pattern() : QString(), matched);
    QCOMPARE(exclusion ? exclusion->pattern() : QString(), excludedBy);
    // An exclusion is a pattern of its own: its text without the mark is what it matches.
    if (exclusion) {
        QVERIFY(exclusion->excludes());
        QVERIFY(Pattern(exclusion->pattern().mid(1)).matches(link, true));
    }
}

// Runs without an application object: nothing in these tests needs an event loop or a window.
QTEST_APPLESS_MAIN(TestPattern)
#include "tst_pattern.moc"
