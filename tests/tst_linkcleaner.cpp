// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkCleaner.h"

#include <QtTest>

namespace {

// Checks the link cleaner by comparing text with text: a link goes in, and the exact string that
// should come out stands beside it. Each slot ending in _data fills rows, and the slot of the same
// name without that ending reads them by column name, so names and types in a pair have to agree.
// The two helpers build redirect links for the nested rows, adding one level of percent-encoding
// per wrapper. The later slots cover names added by the user, the reading of such a list from
// text, and rule documents that have to be refused without a change to the cleaner.
QString encoded(const QString& link)
{
    // Percent-encoding turns the separators of the carried link into data: "?a=1&b=2" becomes
    // "%3Fa%3D1%26b%3D2", so it cannot end the parameter it is put in. The result is plain ASCII,
    // so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(link));
}

// Encoding a link that is already wrapped encodes its percent signs too ("%3A" becomes "%253A"),
// so undoing one wrapper gives back the inner one intact. The trailing parameter belongs to the
// wrapper and has to vanish with it.
QString google(const QString& link)
{
    return QStringLiteral("https://www.google.com/url?q=") + encoded(link) + QStringLiteral("&sa=D");
}

} // namespace

// Qt Test runs the private slots as tests and repeats a slot for each row its _data partner adds.
// A new test therefore needs its declaration here, under private slots.
class TestLinkCleaner : public QObject
{
    Q_OBJECT

private slots:
    void cleans_data();
    void cleans();
    void extraParameters();
    void parsesNames_data();
    void parsesNames();
    void refusesBrokenRules_data();
    void refusesBrokenRules();
};

// A row with the same text in both columns demands that the link comes back character for
// character, so even a harmless-looking normalisation would fail it.
void TestLinkCleaner::cleans_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    // The question mark goes as well once the last parameter is removed. The "empty query" row
    // below is the counterpart: where nothing was removed, a bare question mark stays.
    QTest::newRow("campaign tags and a click id")
        << "https://example.com/post?utm_source=newsletter&utm_medium=email&utm_campaign=dec&fbclid=IwAR0x"
        << "https://example.com/post";
    // Each name sits between two parameters that stay, so exactly one separator has to go with it:
    // "?id=7&gclid=x1&b=2" becomes "?id=7&b=2", with neither "&&" nor a merged pair left behind.
    for (const char* name : {"utm_source",
                             "utm_content",
                             "utm_id",
                             "fbclid",
                             "gclid",
                             "dclid",
                             "gbraid",
                             "wbraid",
                             "msclkid",
                             "mc_cid",
                             "mc_eid",
                             "_hsenc",
                             "_hsmi",
                             "igshid",
                             "yclid",
                             "twclid"}) {
        // The parameter's name becomes part of the row's name, so a failure says which of the
        // names was not removed.
        QTest::addRow("%s between others", name)
            << QStringLiteral("https://example.com/a?id=7&%1=x1&b=2").arg(QLatin1String(name))
            << "https://example.com/a?id=7&b=2";
    }
    QTest::newRow("name in another case") << "https://example.com/?UTM_Source=x&a=1"
                                          << "https://example.com/?a=1";
    QTest::newRow("si on youtu.be") << "https://youtu.be/dQw4w9WgXcQ?si=Ab12"
                                    << "https://youtu.be/dQw4w9WgXcQ";
    QTest::newRow("si on youtube.com") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&si=Ab12"
                                       << "https://www.youtube.com/watch?v=dQw4w9WgXcQ";
    QTest::newRow("si on spotify") << "https://open.spotify.com/track/4uLU6hMC?si=9f1c"
                                   << "https://open.spotify.com/track/4uLU6hMC";
    // Together with the three rows above, this ties the removal of si to the host: the name alone
    // is not enough.
    QTest::newRow("si elsewhere stays") << "https://example.com/?si=1"
                                        << "https://example.com/?si=1";
    // Near misses of known names: utm and utmsource lack the underscore, and xfbclid only ends in
    // a known name. A search for part of a name would wrongly take some of them.
    QTest::newRow("look-alikes stay") << "https://example.com/?utm=1&page=2&q=x&utmsource=3&xfbclid=4"
                                      << "https://example.com/?utm=1&page=2&q=x&utmsource=3&xfbclid=4";
    // Path and parameter are those of the Google rows below and only the host differs, so a
    // wrapper has to be recognised by its host too.
    QTest::newRow("q on a site that wraps nothing") << "https://search.example.org/url?q=https://example.com/"
                                                    << "https://search.example.org/url?q=https://example.com/";
    // "%7E", the lower-case "%2f", a name without "=" and the "+" could each change if the query
    // were decoded and built anew. The parameters that stay have to be carried over as raw text.
    QTest::newRow("order and encoding of the others") << "https://example.com/p?z=%7E1&utm_source=a&a=%2f&b&c=+"
                                                      << "https://example.com/p?z=%7E1&a=%2f&b&c=+";
    // The query has to be split before it is decoded. Decoding first would turn "%26" into a
    // separator and cut a piece out of the value of a.
    QTest::newRow("encoded & inside a value") << "https://example.com/?a=b%26utm_source%3Dx&utm_medium=y"
                                              << "https://example.com/?a=b%26utm_source%3Dx";
    // The host stays in the spelling it was copied in: readable here, and in its ASCII form in the
    // next row.
    QTest::newRow("IDN host") << QStringLiteral("https://bücher.example/straße?utm_source=x&q=ü")
                              << QStringLiteral("https://bücher.example/straße?q=ü");
    QTest::newRow("IDN host in ACE") << "https://xn--bcher-kva.example/?fbclid=1"
                                     << "https://xn--bcher-kva.example/";
    QTest::newRow("user, port") << "https://user@example.com:8443/a?gclid=1"
                                << "https://user@example.com:8443/a";
    // The query ends at "#", so the question mark and "y=1" behind it belong to the fragment and
    // stay.
    QTest::newRow("fragment kept") << "https://example.com/a?utm_source=x#part?y=1"
                                   << "https://example.com/a#part?y=1";
    QTest::newRow("tags in a fragment stay") << "https://example.com/a#utm_source=x"
                                             << "https://example.com/a#utm_source=x";
    QTest::newRow("empty query") << "https://example.com/?"
                                 << "https://example.com/?";
    QTest::newRow("empty query, fragment") << "https://example.com/?#top"
                                           << "https://example.com/?#top";
    QTest::newRow("nothing to do") << "https://example.com/a/b?c=d"
                                   << "https://example.com/a/b?c=d";
    // The scheme is a condition of its own: a known tag in an ftp or mailto link is left where it
    // is.
    QTest::newRow("no web link") << "ftp://example.com/?utm_source=x"
                                 << "ftp://example.com/?utm_source=x";
    QTest::newRow("mail address") << "mailto:a@example.com?utm_source=x"
                                  << "mailto:a@example.com?utm_source=x";

    QTest::newRow("Google") << "https://www.google.com/url?q=https://example.com/post&sa=D"
                            << "https://example.com/post";
    // Two steps in one call: the link is taken out of the url parameter and decoded, then cleaned
    // itself, so utm_source goes and id=3 stays.
    QTest::newRow("Google, encoded, tagged")
        << "https://www.google.com/url?sa=t&url=https%3A%2F%2Fexample.com%2Fpost%3Futm_source%3Dx%26id%3D3"
        << "https://example.com/post?id=3";
    QTest::newRow("Google in capitals") << "HTTPS://WWW.Google.com/url?q=https://example.com/"
                                        << "https://example.com/";
    QTest::newRow("Facebook") << "https://l.facebook.com/l.php?u=https%3A%2F%2Fexample.com%2Fa%3Ffbclid%3D1&h=AT0"
                              << "https://example.com/a";
    QTest::newRow("Facebook mobile") << "https://lm.facebook.com/l.php?u=https%3A%2F%2Fexample.com%2F"
                                     << "https://example.com/";
    QTest::newRow("Instagram") << "https://l.instagram.com/?u=https%3A%2F%2Fexample.com%2Fig&e=AT1"
                               << "https://example.com/ig";
    // The host has a further label in front of the service's name, so the wrapper's host has to
    // match with a subdomain.
    QTest::newRow("Outlook Safe Links")
        << "https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fexample.com%2Fdoc&data=05%7C01&reserved=0"
        << "https://example.com/doc";
    QTest::newRow("YouTube")
        << "https://www.youtube.com/redirect?event=video_description&q=https%3A%2F%2Fexample.com%2F"
        << "https://example.com/";
    QTest::newRow("Slack") << "https://slack-redir.net/link?url=https%3A%2F%2Fexample.com%2Fs"
                           << "https://example.com/s";
    QTest::newRow("carried IDN link") << "https://www.google.com/url?q=https%3A%2F%2Fb%C3%BCcher.example%2F"
                                      << QStringLiteral("https://bücher.example/");
    // The inner wrapper, its "&data=1" included, is the encoded value of the outer one. Opening
    // both and then cleaning leaves only k=1.
    QTest::newRow("nested") << google(QStringLiteral("https://eur01.safelinks.protection.outlook.com/?url=")
                                      + encoded(QStringLiteral("https://example.com/n?utm_source=x&k=1"))
                                      + QStringLiteral("&data=1"))
                            << "https://example.com/n?k=1";
    // Five wrappers around one link. The expected text is the input itself, so a link nested
    // beyond the limit is not left half opened.
    const QString deep = google(google(google(google(google(QStringLiteral("https://example.com/deep"))))));
    QTest::newRow("nested too deep") << deep << deep;
    // Only a web link may come out of a wrapper. Anything else leaves the wrapper standing, so a
    // script or a file path never takes the place of the copied link.
    QTest::newRow("javascript: carried") << "https://www.google.com/url?q=javascript:alert(1)"
                                         << "https://www.google.com/url?q=javascript:alert(1)";
    QTest::newRow("javascript: carried, encoded")
        << "https://www.google.com/url?q=javascript%3Aalert(1)%2F%2Fhttps://x"
        << "https://www.google.com/url?q=javascript%3Aalert(1)%2F%2Fhttps://x";
    QTest::newRow("file: carried") << "https://l.facebook.com/l.php?u=file%3A%2F%2F%2Fetc%2Fpasswd"
                                   << "https://l.facebook.com/l.php?u=file%3A%2F%2F%2Fetc%2Fpasswd";
    QTest::newRow("carried text with a space") << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2F%20x"
                                               << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2F%20x";
    // A wrapper that cannot be opened is still an ordinary link, so its own campaign tag is
    // removed while q stays.
    QTest::newRow("wrapper of no link, tagged") << "https://www.google.com/url?q=hello&utm_source=x"
                                                << "https://www.google.com/url?q=hello";
    // "%2%" and "%zz" are no valid escapes. A value that cannot be decoded cleanly keeps the
    // wrapper as it was instead of yielding a guessed link.
    QTest::newRow("malformed percent-encoding") << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2%zz"
                                                << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2%zz";
    QTest::newRow("percent at the end") << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%"
                                        << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%";
    // "%C3" begins a two-byte UTF-8 sequence whose second byte is absent, so the value is no text
    // although each escape is well formed.
    QTest::newRow("no UTF-8 carried") << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2F%C3"
                                      << "https://www.google.com/url?q=https%3A%2F%2Fexample.com%2F%C3";
    // Outside a wrapper a value need not be decoded, so a stray percent sign does not keep the tag
    // beside it from being removed.
    QTest::newRow("stray percent beside a tag") << "https://example.com/?a=%&utm_source=x"
                                                << "https://example.com/?a=%";
}

void TestLinkCleaner::cleans()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const LinkCleaner& cleaner = LinkCleaner::builtIn();
    QCOMPARE(cleaner.clean(link), expected);
    // Cleaning a cleaned link has to change nothing. This second pass also catches a result that
    // still holds a tag or a wrapper the first pass should have taken.
    QCOMPARE(cleaner.clean(expected), expected);
}

void TestLinkCleaner::extraParameters()
{
    LinkCleaner cleaner = LinkCleaner::builtIn();
    // The second name has spaces around it and ends in a star for "anything from here on". A star
    // alone would match each parameter there is and has to be ignored.
    cleaner.setExtraParameters({QStringLiteral("ref"), QStringLiteral(" mkt_* "), QStringLiteral("*")});
    // ref matches as a whole name, mkt_tok through "mkt_*", and gclid through the built-in rules,
    // which stay in force. referrer merely begins with ref, and its survival also shows that the
    // lone star did nothing.
    QCOMPARE(cleaner.clean(QStringLiteral("https://example.com/?ref=hn&mkt_tok=1&referrer=x&gclid=2")),
             QStringLiteral("https://example.com/?referrer=x"));
    // The built-in rules are not changed by a copy's extra names.
    QCOMPARE(LinkCleaner::builtIn().clean(QStringLiteral("https://example.com/?ref=hn")),
             QStringLiteral("https://example.com/?ref=hn"));
}

void TestLinkCleaner::parsesNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << "  " << QStringList();
    // Commas and spaces separate in any mixture, and a run of them counts once: neither ", " nor
    // ",," yields an empty name.
    QTest::newRow("commas and spaces") << "ref, mkt_*  src,,x" << QStringList{"ref", "mkt_*", "src", "x"};
    QTest::newRow("a lone star is dropped") << "* ref" << QStringList{"ref"};
}

void TestLinkCleaner::parsesNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(LinkCleaner::parseNames(text), names);
}

void TestLinkCleaner::refusesBrokenRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no JSON") << QByteArray("{\"parameters\": [");
    // Well-formed JSON, but the outermost value is an array where the other rows have an object.
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("rule without a comment") << QByteArray(R"({"parameters": [{"names": ["ref"]}]})");
    QTest::newRow("rule without names") << QByteArray(R"({"parameters": [{"names": [], "comment": ""}]})");
    QTest::newRow("name that is no text") << QByteArray(R"({"parameters": [{"names": [1], "comment": ""}]})");
    QTest::newRow("wrapper without a path")
        << QByteArray(R"({"wrappers": [{"hosts": ["a.example"], "parameters": ["u"], "comment": ""}]})");
    QTest::newRow("wrapper without parameters")
        << QByteArray(R"({"wrappers": [{"hosts": ["a.example"], "path": "/", "comment": ""}]})");
}

void TestLinkCleaner::refusesBrokenRules()
{
    QFETCH(QByteArray, json);
    // Starting from a copy with working rules gives the failed load something to damage, which the
    // last check of this test would notice.
    LinkCleaner cleaner = LinkCleaner::builtIn();
    QString error;
    QVERIFY(!cleaner.load(json, &error));
    QVERIFY(!error.isEmpty());
    // A refused document leaves the rules as they were.
    QCOMPARE(cleaner.clean(QStringLiteral("https://example.com/?gclid=1")), QStringLiteral("https://example.com/"));
}

// Only strings are handled here, so an application object without a GUI is enough and the test
// runs without a display.
QTEST_GUILESS_MAIN(TestLinkCleaner)
#include "tst_linkcleaner.moc"
