// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "AppNotificationSender.h"
#include "AppTestMain.h"
#include "DesktopNotifications.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

class TestAppNotificationSender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void oneRecordIsShownForFiveSeconds();
    void burstShowsNewestFirst();
    void newRecordReplacesTheShownOne();
    void repeatsMergeWithACount_data();
    void repeatsMergeWithACount();
    void waitingRecordsAreBounded();
    void longMessageIsCut();
    void actionRunsOnceAndRemovesRecord();
    void closeButtonRemovesRecordWithoutAction();
    void straySignalsRemoveNothing();
    void missingPopup();
    void repeatedErrorIsOneErrorCard();
    void cardStaysWhileHovered();
    void onlyTheButtonRunsAButtonOnlyAction();
    void preparedCardIsTheFirstCard_data();
    void preparedCardIsTheFirstCard();
    void cardStillLoadingAtTheEnd();
    void noCardPreparedWhileTheDesktopShowsThem();

private:
    QQuickWindow* popup() const { return m_context->notificationPopup(); }
    // The card as the application's sender finds it: loaded by the context at the first need.
    AppNotificationSender::CardSource cardSource() const
    {
        return [context = m_context.get()](bool load) {
            return load ? context->notificationPopup() : context->loadedNotificationPopup();
        };
    }
    QStringList calls() const;
    // Empty while nothing was called, so a wait can ask for it from the start.
    QString lastCall() const { return calls().value(calls().size() - 1); }
    void pressAction() { QMetaObject::invokeMethod(popup(), "pressAction"); }
    void pressClose() { QMetaObject::invokeMethod(popup(), "pressClose"); }
    static QTimer* queueTimer(AppNotificationSender& sender);
    static QTimer* closeTimer(AppNotificationSender& sender);
    // The countdown of the record on screen runs out, without waiting for it.
    static void expire(AppNotificationSender& sender);

    // Loads the card as in the application, without the rest of the start-up.
    std::unique_ptr<AppContext> m_context = std::make_unique<AppContext>(nullptr);
    QQuickWindow* m_popup = nullptr;
};

QStringList TestAppNotificationSender::calls() const
{
    const QVariant value = popup()->property("calls");
    const QVariant list = value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    return list.toStringList();
}

QTimer* TestAppNotificationSender::queueTimer(AppNotificationSender& sender)
{
    return sender.findChild<QTimer*>(QStringLiteral("queueTimer"));
}

QTimer* TestAppNotificationSender::closeTimer(AppNotificationSender& sender)
{
    return sender.findChild<QTimer*>(QStringLiteral("closeTimer"));
}

void TestAppNotificationSender::expire(AppNotificationSender& sender)
{
    QVERIFY(closeTimer(sender)->isActive());
    QVERIFY(QMetaObject::invokeMethod(&sender, "closeNotification"));
}

void TestAppNotificationSender::initTestCase()
{
    AppContextAccess::setCardSource(m_context.get(),
                                    QUrl::fromLocalFile(QFINDTESTDATA("data/NotificationStandIn.qml")));
    // Loaded at the first card, not before.
    QVERIFY(!m_context->loadedNotificationPopup());
    m_popup = popup();
    QVERIFY(m_popup);
}

void TestAppNotificationSender::init()
{
    m_popup->setProperty("calls", QVariantList());
    m_popup->setVisible(false);
    m_popup->setProperty("hovered", false);
}

void TestAppNotificationSender::oneRecordIsShownForFiveSeconds()
{
    AppNotificationSender sender(cardSource());
    QVERIFY(queueTimer(sender) && closeTimer(sender));
    // The log's line for each card shown, as people and tools look for it.
    QTest::ignoreMessage(QtDebugMsg, "Opening notification: message= Shortened  action text= ");
    QVERIFY(sender.sendNotification({QStringLiteral("Link shortened"), QStringLiteral("Shortened"), QString(), {}}));
    QVERIFY(queueTimer(sender)->isActive());
    QCOMPARE(queueTimer(sender)->interval(), 0);
    QVERIFY(calls().isEmpty());

    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open Shortened|")});
    QVERIFY(closeTimer(sender)->isActive());
    QCOMPARE(closeTimer(sender)->interval(), 5000);

    // The one real wait for the countdown.
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 2, 8000);
    QCOMPARE(calls().last(), QStringLiteral("close"));
    QVERIFY(!queueTimer(sender)->isActive());
    QVERIFY(!closeTimer(sender)->isActive());
}

void TestAppNotificationSender::burstShowsNewestFirst()
{
    AppNotificationSender sender(cardSource());
    for (const char* message : {"first", "second", "third"}) {
        sender.sendNotification({QString(), QString::fromLatin1(message), QStringLiteral("View"), {}});
    }
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open third|View")});
    expire(sender);
    QCOMPARE(calls().last(), QStringLiteral("close"));
    // The older ones follow the closed one after a pause, newest first.
    QVERIFY(queueTimer(sender)->isActive());
    QCOMPARE(queueTimer(sender)->interval(), 150);
    QTRY_COMPARE(lastCall(), QStringLiteral("open second|View"));
    pressClose();
    QCOMPARE(queueTimer(sender)->interval(), 150);
    QTRY_COMPARE(lastCall(), QStringLiteral("open first|View"));
    expire(sender);
    QVERIFY(!queueTimer(sender)->isActive());
    QCOMPARE(calls(),
             QStringList({QStringLiteral("open third|View"),
                          QStringLiteral("close"),
                          QStringLiteral("open second|View"),
                          QStringLiteral("open first|View"),
                          QStringLiteral("close")}));
}

void TestAppNotificationSender::newRecordReplacesTheShownOne()
{
    AppNotificationSender sender(cardSource());
    int replacedRuns = 0;
    sender.sendNotification({QString(), QStringLiteral("shown"), QStringLiteral("Update"), [&] { ++replacedRuns; }});
    QTRY_COMPARE(calls().size(), 1);
    closeTimer(sender)->start(1000); // as if most of the countdown had passed
    sender.sendNotification({QString(), QStringLiteral("newer"), QString(), {}});
    QCOMPARE(queueTimer(sender)->interval(), 0);
    QTRY_COMPARE(lastCall(), QStringLiteral("open newer|"));
    // The newest card has a countdown of its own.
    QCOMPARE(closeTimer(sender)->interval(), 5000);
    QVERIFY(closeTimer(sender)->remainingTime() > 1000);

    // The replaced card is gone for good, its action with it.
    expire(sender);
    QVERIFY(!queueTimer(sender)->isActive());
    pressAction();
    QCOMPARE(replacedRuns, 0);
    QCOMPARE(
        calls(),
        QStringList({QStringLiteral("open shown|Update"), QStringLiteral("open newer|"), QStringLiteral("close")}));
}

void TestAppNotificationSender::repeatsMergeWithACount_data()
{
    QTest::addColumn<QStringList>("sent"); // "title/message" or "title/message/link", sent in one burst
    QTest::addColumn<QStringList>("shown"); // the cards in the order they show

    QTest::newRow("one text three times")
        << QStringList{"Error/failed", "Error/failed", "Error/failed"} << QStringList{"failed (3 times)"};
    QTest::newRow("repeat of a waiting text")
        << QStringList{"Error/a", "Error/b", "Error/a"} << QStringList{"a (2 times)", "b"};
    QTest::newRow("same message, other title") << QStringList{"Error/a", "Update/a"} << QStringList{"a", "a"};
    QTest::newRow("same title, other message") << QStringList{"Error/a", "Error/b"} << QStringList{"b", "a"};
    // Two links shortened are two events, though their cards read alike.
    QTest::newRow("same text, other link")
        << QStringList{"Link shortened/done/https://s.example/a1", "Link shortened/done/https://s.example/b2"}
        << QStringList{"done @https://s.example/b2", "done @https://s.example/a1"};
    QTest::newRow("same text and link") << QStringList{"Link shortened/done/https://s.example/a1",
                                                       "Link shortened/done/https://s.example/a1"}
                                        << QStringList{"done (2 times) @https://s.example/a1"};
    QTest::newRow("same text, with and without link")
        << QStringList{"Error/failed/https://example.com/x", "Error/failed"}
        << QStringList{"failed", "failed @https://example.com/x"};
}

void TestAppNotificationSender::repeatsMergeWithACount()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    AppNotificationSender sender(cardSource());
    for (const QString& text : sent) {
        // Links hold slashes of their own: the link is whatever follows the second one.
        Notification notification{
            text.section(QLatin1Char('/'), 0, 0), text.section(QLatin1Char('/'), 1, 1), QString(), {}};
        notification.link = text.section(QLatin1Char('/'), 2);
        sender.sendNotification(notification);
    }
    for (const QString& message : shown) {
        QTRY_COMPARE(lastCall(), QStringLiteral("open %1|").arg(message));
        expire(sender);
    }
    QVERIFY(!queueTimer(sender)->isActive());
    QCOMPARE(calls().size(), 2 * shown.size());
}

void TestAppNotificationSender::waitingRecordsAreBounded()
{
    AppNotificationSender sender(cardSource());
    sender.sendNotification({QString(), QStringLiteral("on screen"), QString(), {}});
    QTRY_COMPARE(calls().size(), 1);
    // A repeat of the card on screen counts up at once, with a fresh countdown.
    closeTimer(sender)->start(1000);
    sender.sendNotification({QString(), QStringLiteral("on screen"), QString(), {}});
    QTRY_COMPARE(lastCall(), QStringLiteral("open on screen (2 times)|"));
    QVERIFY(closeTimer(sender)->remainingTime() > 1000);

    // A burst of eight: the newest replaces the card, four wait, the three oldest are dropped.
    for (int i = 1; i <= 8; ++i) {
        sender.sendNotification({QString(), QStringLiteral("error %1").arg(i), QString(), {}});
    }
    for (int i = 8; i >= 4; --i) {
        QTRY_COMPARE(lastCall(), QStringLiteral("open error %1|").arg(i));
        expire(sender);
    }
    QVERIFY(!queueTimer(sender)->isActive());
    QCOMPARE(calls().filter(QStringLiteral("open")).size(), 2 + 5);
}

void TestAppNotificationSender::longMessageIsCut()
{
    AppNotificationSender sender(cardSource());
    const QString huge(1024 * 1024, QLatin1Char('x'));
    sender.sendNotification({QString(), huge, QString(), {}});
    QTRY_COMPARE(calls().size(), 1);
    const QString opened = calls().constFirst();
    QCOMPARE(opened, QStringLiteral("open ") + huge.left(299) + QChar(0x2026) + QLatin1Char('|'));

    // Cut texts still merge: they are the same text.
    sender.sendNotification({QString(), huge, QString(), {}});
    QTRY_COMPARE(calls().size(), 2);
    QVERIFY(calls().last().endsWith(QChar(0x2026) + QStringLiteral(" (2 times)|")));
}

void TestAppNotificationSender::actionRunsOnceAndRemovesRecord()
{
    AppNotificationSender sender(cardSource());
    int firstRuns = 0;
    int secondRuns = 0;
    sender.sendNotification({QString(), QStringLiteral("one"), QStringLiteral("Update"), [&] { ++firstRuns; }});
    sender.sendNotification({QString(), QStringLiteral("two"), QStringLiteral("Restart"), [&] { ++secondRuns; }});
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open two|Restart")});
    pressAction();
    QCOMPARE(secondRuns, 1);
    QVERIFY(!closeTimer(sender)->isActive());
    QTRY_COMPARE(lastCall(), QStringLiteral("open one|Update"));
    pressAction();
    QCOMPARE(firstRuns, 1);
    QCOMPARE(secondRuns, 1);
    // The popup closed itself: the sender never asked it to.
    QVERIFY(!calls().contains(QStringLiteral("close")));
    QVERIFY(!queueTimer(sender)->isActive());
    QVERIFY(!closeTimer(sender)->isActive());
}

void TestAppNotificationSender::closeButtonRemovesRecordWithoutAction()
{
    AppNotificationSender sender(cardSource());
    int runs = 0;
    sender.sendNotification({QString(), QStringLiteral("one"), QStringLiteral("Update"), [&] { ++runs; }});
    QTRY_COMPARE(calls().size(), 1);
    pressClose();
    QCOMPARE(runs, 0);
    QVERIFY(!closeTimer(sender)->isActive());
    QVERIFY(!queueTimer(sender)->isActive());
    // Nothing left: a later action press finds nothing to run.
    pressAction();
    QCOMPARE(runs, 0);
    QCOMPARE(calls(), QStringList{QStringLiteral("open one|Update")});
}

void TestAppNotificationSender::straySignalsRemoveNothing()
{
    AppNotificationSender sender(cardSource());
    int runs = 0;
    pressAction();
    pressClose();
    QVERIFY(!queueTimer(sender)->isActive());

    // Waiting: the record is kept and shown after the pause.
    sender.sendNotification({QString(), QStringLiteral("kept"), QStringLiteral("Update"), [&] { ++runs; }});
    pressAction();
    QCOMPARE(runs, 0);
    QVERIFY(queueTimer(sender)->isActive());
    QCOMPARE(queueTimer(sender)->interval(), 150);
    QVERIFY(calls().isEmpty());
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open kept|Update")});
    pressAction();
    QCOMPARE(runs, 1);
}

void TestAppNotificationSender::missingPopup()
{
    // A card that cannot load: the records still come and go on time, and nothing runs.
    AppContext* context = m_context.get();
    AppContextAccess::setCardSource(context, QUrl(QStringLiteral("qrc:/no/such/card.qml")));
    int runs = 0;
    {
        LogCapture log;
        AppNotificationSender sender(cardSource());
        sender.sendNotification({QString(), QStringLiteral("unseen"), QStringLiteral("Update"), [&] { ++runs; }});
        sender.sendNotification({QString(), QStringLiteral("back"), QStringLiteral("Update"), [&] { ++runs; }});
        QTRY_VERIFY(closeTimer(sender)->isActive());
        QCOMPARE(closeTimer(sender)->interval(), 5000);
        expire(sender);
        QTRY_VERIFY(closeTimer(sender)->isActive());
        expire(sender);
        QVERIFY(!popup());
        // Tried once and said once: a document that failed to load fails again.
        QCOMPARE(LogCapture::lines().filter(QStringLiteral("Failed to load the window")).size(), 1);
    }
    QCOMPARE(runs, 0);
    AppContextAccess::setCardSource(context, QUrl::fromLocalFile(QFINDTESTDATA("data/NotificationStandIn.qml")));
    m_popup = popup();
    QVERIFY(m_popup);
}

// A failure repeated before its card shows makes one error card with a count; the success after it
// looks like one again, and a notice is neither.
void TestAppNotificationSender::repeatedErrorIsOneErrorCard()
{
    AppNotificationSender sender(cardSource());
    const Notification error{QStringLiteral("Shortening error"),
                             QStringLiteral("Connection refused"),
                             QString(),
                             {},
                             Notification::Kind::Error};
    sender.sendNotification({QStringLiteral("Link shortened"), QStringLiteral("Shortened"), QString(), {}});
    sender.sendNotification(error);
    sender.sendNotification(error);
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open Connection refused (2 times)|")});
    QCOMPARE(m_popup->property("heading").toString(), QStringLiteral("Shortening error"));
    QCOMPARE(m_popup->property("kind").toString(), QStringLiteral("error"));

    expire(sender);
    QTRY_COMPARE(calls().last(), QStringLiteral("open Shortened|"));
    QCOMPARE(m_popup->property("heading").toString(), QStringLiteral("Corvala"));
    QCOMPARE(m_popup->property("kind").toString(), QStringLiteral("success"));

    sender.sendNotification({QStringLiteral("Nothing to shorten"),
                             QStringLiteral("The link on the clipboard is short already."),
                             QString(),
                             {},
                             Notification::Kind::Information});
    QTRY_COMPARE(calls().last(), QStringLiteral("open The link on the clipboard is short already.|"));
    QCOMPARE(m_popup->property("heading").toString(), QStringLiteral("Nothing to shorten"));
    QCOMPARE(m_popup->property("kind").toString(), QStringLiteral("information"));
}

void TestAppNotificationSender::cardStaysWhileHovered()
{
    AppNotificationSender sender(cardSource());
    sender.sendNotification({QString(), QStringLiteral("first"), QString(), {}});
    QTRY_VERIFY(closeTimer(sender)->isActive());

    m_popup->setProperty("hovered", true);
    QVERIFY(!closeTimer(sender)->isActive());
    // A new card under the resting pointer waits too.
    sender.sendNotification({QString(), QStringLiteral("second"), QString(), {}});
    QTRY_COMPARE(calls().last(), QStringLiteral("open second|"));
    QVERIFY(!closeTimer(sender)->isActive());

    m_popup->setProperty("hovered", false);
    QVERIFY(closeTimer(sender)->isActive());
    QCOMPARE(closeTimer(sender)->interval(), 5000);
    expire(sender);
    QCOMPARE(calls().last(), QStringLiteral("close"));
    // Once the card is gone, the pointer leaving starts nothing.
    m_popup->setProperty("hovered", true);
    m_popup->setProperty("hovered", false);
    QVERIFY(!closeTimer(sender)->isActive());
}

// The card learns which records run their action from the button only; a later record without the
// mark takes clicks on the whole card again.
void TestAppNotificationSender::onlyTheButtonRunsAButtonOnlyAction()
{
    AppNotificationSender sender(cardSource());
    int undone = 0;
    Notification shortened{
        QStringLiteral("Link shortened"), QStringLiteral("done"), QStringLiteral("Undo"), [&] { ++undone; }};
    shortened.link = QStringLiteral("https://s.example/a1");
    shortened.buttonOnly = true;
    sender.sendNotification(shortened);
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open done @https://s.example/a1|Undo")});
    QVERIFY(!m_popup->property("cardClickable").toBool());
    pressAction();
    QCOMPARE(undone, 1);

    sender.sendNotification({QStringLiteral("Update found"), QStringLiteral("1.4"), QStringLiteral("Update"), [] {}});
    QTRY_COMPARE(lastCall(), QStringLiteral("open 1.4|Update"));
    QVERIFY(m_popup->property("cardClickable").toBool());
    QCOMPARE(m_popup->property("link").toString(), QString());
}

namespace {
// A context of its own whose settings want cards or not, its card loaded from `source`.
void wantCards(AppContext* context, bool wanted, const QUrl& source)
{
    Settings* settings = AppContextAccess::createSettingsFactory(context)->create(context);
    settings->setNotificationsEnabled(wanted);
    AppContextAccess::setSettings(context, settings);
    AppContextAccess::setCardSource(context, source);
}
} // namespace

void TestAppNotificationSender::preparedCardIsTheFirstCard_data()
{
    QTest::addColumn<bool>("cardsWanted");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("loads");
    const QString standIn = QUrl::fromLocalFile(QFINDTESTDATA("data/NotificationStandIn.qml")).toString();
    QTest::newRow("cards on") << true << standIn << true;
    QTest::newRow("cards off") << false << standIn << true;
    QTest::newRow("document missing") << true << QStringLiteral("qrc:/no/such/card.qml") << false;
}

// The card prepared while a request is out is the one the first card shows, asked for at once,
// while its document may still be loading: one window, and a document that fails says so once.
// With cards off nothing is prepared, not even the engine.
void TestAppNotificationSender::preparedCardIsTheFirstCard()
{
    QFETCH(bool, cardsWanted);
    QFETCH(QString, source);
    QFETCH(bool, loads);
    AppContext context(nullptr);
    wantCards(&context, cardsWanted, QUrl(source));

    LogCapture log;
    context.prepareCard();
    QCOMPARE(AppContextAccess::engine(&context) != nullptr, cardsWanted);
    QVERIFY(!context.loadedNotificationPopup());
    QQuickWindow* card = context.notificationPopup();
    QCOMPARE(card != nullptr, loads);
    if (loads) {
        QCOMPARE(card->objectName(), QStringLiteral("notification"));
        QVERIFY(QMetaObject::invokeMethod(
            card, "open", Q_ARG(QVariant, QStringLiteral("Shortened")), Q_ARG(QVariant, QString())));
        QTRY_VERIFY(card->isVisible());
        card->setVisible(false);
    }
    // Prepared again after the card loaded or failed: nothing more loads.
    context.prepareCard();
    QCOMPARE(AppContextAccess::engine(&context)->rootObjects().size(), loads ? 1 : 0);
    QCOMPARE(context.notificationPopup(), card);
    QCOMPARE(LogCapture::lines().filter(QStringLiteral("Failed to load the window")).size(), loads ? 0 : 1);
}

// The application ends while the card's document still loads: the load goes with the engine, as
// at quit (the sanitizer build catches a load left pointing at a deleted engine).
void TestAppNotificationSender::cardStillLoadingAtTheEnd()
{
    auto context = std::make_unique<AppContext>(nullptr);
    wantCards(context.get(), true, QUrl::fromLocalFile(QFINDTESTDATA("data/NotificationStandIn.qml")));
    context->prepareCard();
    QPointer<QQmlApplicationEngine> engine = AppContextAccess::engine(context.get());
    QVERIFY(engine);
    QPointer<QQmlComponent> loading = engine->findChild<QQmlComponent*>();
    QVERIFY(loading);
    delete engine;
    QVERIFY(!loading);
    context.reset();
}

namespace {
// A notification centre that answers, whose messages go nowhere.
class AnsweringDesktop : public DesktopNotifications
{
public:
    bool isAvailable() const override { return true; }
    bool hasActions() const override { return true; }
    bool isInhibited() const override { return false; }
    quint64 show(const Message&) override { return 1; }
};
} // namespace

// While the desktop's notification centre takes the messages, the engine and the card are not
// made ahead; with the cards chosen they are.
void TestAppNotificationSender::noCardPreparedWhileTheDesktopShowsThem()
{
    AppContext context(nullptr);
    wantCards(&context, true, QUrl::fromLocalFile(QFINDTESTDATA("data/NotificationStandIn.qml")));
    AnsweringDesktop desktop;
    AppContextAccess::setDesktopNotifications(&context, &desktop);
    context.settings()->setNotificationStyle(Settings::desktopNotificationStyle());
    context.prepareCard();
    QVERIFY(!AppContextAccess::engine(&context));

    context.settings()->setNotificationStyle(Settings::cardNotificationStyle());
    context.prepareCard();
    QVERIFY(AppContextAccess::engine(&context));
    AppContextAccess::setDesktopNotifications(&context, nullptr);
}

CORVALA_APP_TEST_MAIN(TestAppNotificationSender)

#include "tst_appnotificationsender.moc"
