// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CardComposer.h"
#include "CardSink.h"
#include "Settings.h"
#include "ShorteningError.h"
#include "TestSupport.h"
#include "Version.h"

#include <QtTest>

#include <memory>

// Checks which card, if any, a CardComposer hands to its sender for each notification, and what
// becomes of the action passed along. A data row names a slot as text, notify() turns that text
// into a call, and the finished card lands in the RecordingSender's list, where the test compares
// its fields. TrackedAction follows the callback, so a test can tell an action that was attached
// from one that was dropped. The tests share the stored notification switch, which is written
// through short-lived Settings objects and turned on again by init() before each row.
class RecordingSender : public CardSink
{
public:
    bool sendNotification(const Notification& notification) override
    {
        // Keeps a copy, because the reference need not stay valid once this call returns; the list
        // keeps the order of sending.
        sent.append(notification);
        return true;
    }

    QList<Notification> sent;
};

// An action that counts its calls and tells when every copy of it has been released.
struct TrackedAction
{
    // The counter has one owner here and one more in each function made by make(), so its use
    // count doubles as a count of living copies.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::function<void()> make() const
    {
        // Captures the shared pointer by value: the function stays callable even after this
        // TrackedAction is gone, and each further copy of it raises the use count by one.
        return [calls = calls] { ++*calls; };
    }
    // A count of 1 means only the member is left. With one function still stored in a card the
    // count is at least 2 and this is false; before the first make() it is true as well.
    bool released() const { return calls.use_count() == 1; }
};

class TestCardComposer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the first init(), so the identity is set before this class
    // creates a Settings object.
    void initTestCase();
    // Qt Test runs this before each test function and again before each data row, not just once
    // per function.
    void init();
    void texts_data();
    void texts();
    void nothingSentWhileSwitchedOff_data();
    void nothingSentWhileSwitchedOff();
    void nothingSentWithoutSender();
    void switchIsReadAtEveryNotification();
    void errorTextIsNotATemplate();
    void kinds_data();
    void kinds();

private:
    // Calls the slot of the row by its name, as the meta-object offers it.
    static void notify(CardComposer& notifier, const QString& slot, const std::function<void()>& action);
};

void TestCardComposer::initTestCase()
{
    setApplicationIdentity();
}

void TestCardComposer::init()
{
    // Needed because nothingSentWhileSwitchedOff() leaves the switch off; without this, rows that
    // expect a card would depend on the order of the tests.
    Settings().setNotificationsEnabled(true);
}

// Maps the slot text of a row to one call with fixed sample values, which the expected texts in
// texts_data() repeat. Text after a colon selects a variant of the call, such as the remedy of an
// error or the flag of notifyRestored(). Slots that take no action ignore the one given.
void TestCardComposer::notify(CardComposer& notifier, const QString& slot, const std::function<void()>& action)
{
    if (slot == QLatin1String("notifyClipboardShortened")) {
        // Invoking by name makes the check cover the slot's registration too: a renamed slot or a
        // changed parameter type still compiles, but invokeMethod() then returns false. Composer
        // and test live in one thread, so the slot has finished when the call returns.
        QVERIFY(QMetaObject::invokeMethod(&notifier,
                                          "notifyClipboardShortened",
                                          Q_ARG(QUrl, QUrl(QStringLiteral("https://s.example/a1"))),
                                          Q_ARG(std::function<void()>, action)));
    } else if (slot == QLatin1String("notifyUpdateFound")) {
        const Version version{QStringLiteral("1.4.0"), QUrl(QStringLiteral("https://corvala.example/1.4.0"))};
        QVERIFY(QMetaObject::invokeMethod(
            &notifier, "notifyUpdateFound", Q_ARG(Version, version), Q_ARG(std::function<void()>, action)));
    } else if (slot == QLatin1String("notifyUpdateNotFound")) {
        QVERIFY(QMetaObject::invokeMethod(&notifier, "notifyUpdateNotFound"));
    } else if (slot == QLatin1String("notifyUpdateDownloaded")) {
        QVERIFY(QMetaObject::invokeMethod(&notifier, "notifyUpdateDownloaded", Q_ARG(std::function<void()>, action)));
    } else if (slot == QLatin1String("notifyError")) {
        QVERIFY(QMetaObject::invokeMethod(&notifier,
                                          "notifyError",
                                          Q_ARG(QString, QStringLiteral("Shortening error")),
                                          Q_ARG(QString, QStringLiteral("Host not found"))));
    } else if (slot == QLatin1String("notifyShorteningError:Clipboard")) {
        // Nothing failed: the clipboard held nothing to shorten.
        notifier.notifyShorteningError(
            {ShorteningError::Kind::Clipboard, QStringLiteral("The link on the clipboard is short already.")}, action);
    } else if (slot.startsWith(QLatin1String("notifyShorteningError"))) {
        // The slot's name, then the remedy the error carries; the error is about a link.
        const QString remedy = slot.section(QLatin1Char(':'), 1);
        ShorteningError error{ShorteningError::Kind::Setup, QStringLiteral("No access token is configured")};
        error.remedy = remedy == QLatin1String("ChooseService") ? ShorteningError::Remedy::ChooseService
            : remedy == QLatin1String("CheckKey")               ? ShorteningError::Remedy::CheckKey
                                                                : ShorteningError::Remedy::None;
        // Set for each remedy, None included, so the rows can expect the link on the card whether
        // or not there is a button.
        error.link = QStringLiteral("https://example.com/a/long/path?q=1");
        notifier.notifyShorteningError(error, action);
    } else if (slot == QLatin1String("notifyRestored:true")) {
        notifier.notifyRestored(true);
    } else if (slot == QLatin1String("notifyRestored:false")) {
        notifier.notifyRestored(false);
    } else if (slot == QLatin1String("notifyInformation")) {
        notifier.notifyInformation(QStringLiteral("Clipboard"), QStringLiteral("Only X11 copies are seen"));
    } else if (slot == QLatin1String("notifyFirstStart")) {
        notifier.notifyFirstStart(action);
    } else if (slot == QLatin1String("notifySettingsNotSaved")) {
        QVERIFY(QMetaObject::invokeMethod(
            &notifier, "notifySettingsNotSaved", Q_ARG(QString, QStringLiteral("the folder /x is not writable"))));
    } else {
        // Catches a misspelt slot in a data row, which would otherwise send nothing and so pass in
        // the tests that expect no card.
        QFAIL("unknown slot");
    }
}

// Each row gives a slot for notify() and the full card expected from it. An empty actionText goes
// with hasAction false: the card then has neither a button text nor a callback, even where the
// slot was handed an action.
void TestCardComposer::texts_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<bool>("hasAction");
    // The link the card names on a line of its own, and whether only the button runs the action.
    QTest::addColumn<QString>("link");
    // True in one row only, the shortened link, whose action is "Undo"; the other cards that carry
    // an action expect false.
    QTest::addColumn<bool>("buttonOnly");

    const QString longLink = QStringLiteral("https://example.com/a/long/path?q=1");
    QTest::newRow("link shortened") << "notifyClipboardShortened"
                                    << "Link shortened"
                                    << "Your link has been shortened successfully"
                                    << "Undo" << true << "https://s.example/a1" << true;
    // The version number comes from the sample Version in notify(): "1.4.0" is placed in the
    // sentence and the full stop follows directly.
    QTest::newRow("update found") << "notifyUpdateFound"
                                  << "Update found"
                                  << "Found new version 1.4.0."
                                  << "Update" << true << QString() << false;
    QTest::newRow("no update") << "notifyUpdateNotFound"
                               << "No updates found"
                               << "No updates found, current version is the newest one." << QString() << false
                               << QString() << false;
    QTest::newRow("update downloaded") << "notifyUpdateDownloaded"
                                       << "Update downloaded"
                                       << "Downloaded new version, please restart the application."
                                       << "Restart" << true << QString() << false;
    QTest::newRow("error") << "notifyError"
                           << "Shortening error"
                           << "Host not found" << QString() << false << QString() << false;
    // The remedy decides the button text: ChooseService gives "Choose service", CheckKey in the
    // next row gives "Check key". Title, message and link stay the same for both.
    QTest::newRow("shortening error the user can set right") << "notifyShorteningError:ChooseService"
                                                             << "Shortening error"
                                                             << "No access token is configured"
                                                             << "Choose service" << true << longLink << false;
    QTest::newRow("shortening error of a refused key") << "notifyShorteningError:CheckKey"
                                                       << "Shortening error"
                                                       << "No access token is configured"
                                                       << "Check key" << true << longLink << false;
    // notify() passes an action here too, but without a remedy the card must not offer it, so the
    // test expects the action to be released.
    QTest::newRow("shortening error without remedy")
        << "notifyShorteningError:None"
        << "Shortening error"
        << "No access token is configured" << QString() << false << longLink << false;
    // The error of this row has a different kind and no link set, and it gets its own title in
    // place of "Shortening error".
    QTest::newRow("nothing to shorten") << "notifyShorteningError:Clipboard"
                                        << "Nothing to shorten"
                                        << "The link on the clipboard is short already." << QString() << false
                                        << QString() << false;
    QTest::newRow("restored") << "notifyRestored:true"
                              << "Restored"
                              << "The original link is back on the clipboard." << QString() << false << QString()
                              << false;
    QTest::newRow("nothing to restore") << "notifyRestored:false"
                                        << "Nothing to restore"
                                        << "No link has been shortened yet." << QString() << false << QString()
                                        << false;
    QTest::newRow("first start") << "notifyFirstStart"
                                 << "Welcome to Corvala"
                                 << "Corvala runs in the tray. Choose a shortening service to begin."
                                 << "Choose service" << true << QString() << false;
    QTest::newRow("settings not saved") << "notifySettingsNotSaved"
                                        << "Settings not saved"
                                        << "Corvala cannot save its settings: the folder /x is not writable"
                                        << QString() << false << QString() << false;
}

// Sends one notification per row and compares the whole card, then follows the action to its end:
// run once through the card, or released without a call.
void TestCardComposer::texts()
{
    QFETCH(QString, slot);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, actionText);
    QFETCH(bool, hasAction);
    QFETCH(QString, link);
    QFETCH(bool, buttonOnly);

    // Sender and settings are declared before the composer that gets their addresses, so they are
    // destroyed after it.
    RecordingSender sender;
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    notifier.setSender(&sender);
    TrackedAction action;
    // The function made here is a temporary that dies at the end of this statement. From then on,
    // a use count above 1 can only come from a copy kept by the card or the composer.
    notify(notifier, slot, action.make());

    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(sender.sent.size(), 1);
    const Notification& sent = sender.sent.first();
    QCOMPARE(sent.title, title);
    QCOMPARE(sent.message, message);
    QCOMPARE(sent.actionText, actionText);
    // A std::function converts to bool only explicitly; it is false when it holds nothing to call.
    QCOMPARE(bool(sent.action), hasAction);
    QCOMPARE(sent.link, link);
    QCOMPARE(sent.buttonOnly, buttonOnly);
    if (hasAction) {
        sent.action();
        // Exactly 1 shows two things: the card carries the very action that was passed, and
        // nothing had run it before.
        QCOMPARE(*action.calls, 1);
    } else {
        // Not attached, so released with the slot's argument.
        QVERIFY(action.released());
        QCOMPARE(*action.calls, 0);
    }
}

void TestCardComposer::nothingSentWhileSwitchedOff_data()
{
    QTest::addColumn<QString>("slot");
    // Each slot name serves as row name and as value, so a failing row names the slot at fault.
    for (const char* slot : {"notifyClipboardShortened",
                             "notifyUpdateFound",
                             "notifyUpdateNotFound",
                             "notifyUpdateDownloaded",
                             "notifyError",
                             "notifyFirstStart",
                             "notifySettingsNotSaved"}) {
        QTest::newRow(slot) << QString::fromLatin1(slot);
    }
}

void TestCardComposer::nothingSentWhileSwitchedOff()
{
    QFETCH(QString, slot);
    // Written through a separate Settings object before the composer exists;
    // switchIsReadAtEveryNotification() covers a change made later.
    Settings().setNotificationsEnabled(false);
    RecordingSender sender;
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    notifier.setSender(&sender);
    TrackedAction action;
    LogCapture log;
    notify(notifier, slot, action.make());
    QVERIFY(sender.sent.isEmpty());
    // A suppressed notification must let go of its action at once, since a kept copy would hold on
    // to whatever the action captured.
    QVERIFY(action.released());
    QCOMPARE(*action.calls, 0);
    // Being switched off is a normal state, so dropping the card leaves no line in the log.
    QVERIFY(LogCapture::lines().isEmpty());
}

void TestCardComposer::nothingSentWithoutSender()
{
    // setSender() is left out on purpose: the composer has to cope with having no sender and drop
    // what it is asked to send.
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    TrackedAction action;
    for (const char* slot : {"notifyClipboardShortened",
                             "notifyUpdateFound",
                             "notifyUpdateNotFound",
                             "notifyUpdateDownloaded",
                             "notifyError",
                             "notifySettingsNotSaved"}) {
        // Each make() yields a new function on the same counter, so the single released() below
        // covers the whole loop: one kept copy is enough to make it fail.
        notify(notifier, QString::fromLatin1(slot), action.make());
    }
    QVERIFY(action.released());
    QCOMPARE(*action.calls, 0);

    // Attached later, the same notifier sends.
    RecordingSender sender;
    notifier.setSender(&sender);
    notifier.notifyUpdateNotFound();
    // A size of 1 also shows that the earlier notifications were dropped and not queued for the
    // first sender to arrive.
    QCOMPARE(sender.sent.size(), 1);
}

void TestCardComposer::switchIsReadAtEveryNotification()
{
    RecordingSender sender;
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    notifier.setSender(&sender);
    notifier.notifyUpdateNotFound();
    // Changes the switch behind the composer's back, through another object than the one it was
    // given. A value remembered at construction would let all three cards pass.
    Settings().setNotificationsEnabled(false);
    notifier.notifyUpdateNotFound();
    Settings().setNotificationsEnabled(true);
    notifier.notifyUpdateNotFound();
    // On, off, on: the first and the third card arrive, the second is lost and is not sent later.
    QCOMPARE(sender.sent.size(), 2);
}

// Texts from outside can contain "%1" or "%2", which QString::arg() would take for places to fill
// in. They have to reach the card character for character, blanks at the end included.
void TestCardComposer::errorTextIsNotATemplate()
{
    RecordingSender sender;
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    notifier.setSender(&sender);
    notifier.notifyError(QStringLiteral("Update failed: "), QStringLiteral("Cannot open %1 for %2"));
    // An error without any details still produces a card, with an empty message.
    notifier.notifyError(QStringLiteral("Shortening error"), QString());
    // The mark sits in the inserted value this time: "%2 rc" must give "Found new version %2 rc."
    // The empty action and the empty address do not prevent the card.
    notifier.notifyUpdateFound(Version{QStringLiteral("%2 rc"), QUrl()}, {});

    QCOMPARE(sender.sent.size(), 3);
    QCOMPARE(sender.sent.at(0).title, QStringLiteral("Update failed: "));
    QCOMPARE(sender.sent.at(0).message, QStringLiteral("Cannot open %1 for %2"));
    QCOMPARE(sender.sent.at(1).message, QString());
    QVERIFY(sender.sent.at(1).actionText.isEmpty());
    QCOMPARE(sender.sent.at(2).message, QStringLiteral("Found new version %2 rc."));
    // Errors, and only they, take the error card.
    QCOMPARE(sender.sent.at(0).kind, Notification::Kind::Error);
    QCOMPARE(sender.sent.at(1).kind, Notification::Kind::Error);
    QVERIFY(sender.sent.at(2).kind != Notification::Kind::Error);
}

// Cards tell apart what failed, what was done, and what the user is only told.
void TestCardComposer::kinds_data()
{
    QTest::addColumn<QString>("slot");
    // The kind travels as an int, so the enum needs no registration as a metatype, and a failed
    // comparison can print both numbers.
    QTest::addColumn<int>("kind");
    const int error = int(Notification::Kind::Error);
    const int information = int(Notification::Kind::Information);
    const int success = int(Notification::Kind::Success);
    QTest::newRow("shortened") << "notifyClipboardShortened" << success;
    QTest::newRow("error") << "notifyError" << error;
    QTest::newRow("refused key") << "notifyShorteningError:CheckKey" << error;
    // Shares its slot with the row above but not its kind: an error of kind Clipboard is shown as
    // information.
    QTest::newRow("nothing to shorten") << "notifyShorteningError:Clipboard" << information;
    QTest::newRow("restored") << "notifyRestored:true" << information;
    QTest::newRow("nothing to restore") << "notifyRestored:false" << information;
    QTest::newRow("notice") << "notifyInformation" << information;
    QTest::newRow("first start") << "notifyFirstStart" << success;
}

void TestCardComposer::kinds()
{
    QFETCH(QString, slot);
    QFETCH(int, kind);
    RecordingSender sender;
    Settings settings;
    CardComposer notifier(&settings, nullptr);
    notifier.setSender(&sender);
    // An action that does nothing is enough, as this test looks only at the kind of the card.
    notify(notifier, slot, [] {});
    QCOMPARE(sender.sent.size(), 1);
    QCOMPARE(int(sender.sent.first().kind), kind);
}

// Runs with a QCoreApplication and without a display, which suffices because the cards end in a
// list and are never drawn.
QTEST_GUILESS_MAIN(TestCardComposer)
#include "tst_cardcomposer.moc"
