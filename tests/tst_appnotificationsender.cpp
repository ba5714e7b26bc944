#include "App.h"
#include "AppContext.h"
#include "AppNotificationSender.h"
#include "AppTestMain.h"
#include "TestSupport.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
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
    void recordsFollowInOrder();
    void recordSentWhileShowingReopensTheShownOne();
    void actionRunsOnceAndRemovesRecord();
    void closeButtonRemovesRecordWithoutAction();
    void straySignalsRemoveNothing();
    void missingPopup();

private:
    QQuickWindow* popup() const { return App::context()->notificationPopup(); }
    QStringList calls() const;
    void pressAction() { QMetaObject::invokeMethod(popup(), "pressAction"); }
    void pressClose() { QMetaObject::invokeMethod(popup(), "pressClose"); }
    static QTimer* queueTimer(AppNotificationSender& sender);
    static QTimer* closeTimer(AppNotificationSender& sender);
    // The countdown of the record on screen runs out, without waiting for it.
    static void expire(AppNotificationSender& sender);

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
    QQmlApplicationEngine* engine = App::context()->createQmlEngine();
    engine->load(QFINDTESTDATA("data/NotificationStandIn.qml"));
    QVERIFY(App::context()->rootWindow());
    m_popup = popup();
    QVERIFY(m_popup);
}

void TestAppNotificationSender::init()
{
    m_popup->setProperty("calls", QVariantList());
    m_popup->setVisible(false);
}

void TestAppNotificationSender::oneRecordIsShownForFiveSeconds()
{
    AppNotificationSender sender;
    QVERIFY(queueTimer(sender) && closeTimer(sender));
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

void TestAppNotificationSender::recordsFollowInOrder()
{
    AppNotificationSender sender;
    for (const char* message : {"first", "second", "third"}) {
        sender.sendNotification({QString(), QString::fromLatin1(message), QStringLiteral("View"), {}});
    }
    QTRY_COMPARE(calls(), QStringList{QStringLiteral("open first|View")});
    expire(sender);
    QCOMPARE(calls().last(), QStringLiteral("close"));
    // The next one follows the closed one after a pause.
    QVERIFY(queueTimer(sender)->isActive());
    QCOMPARE(queueTimer(sender)->interval(), 150);
    QTRY_COMPARE(calls().last(), QStringLiteral("open second|View"));
    pressClose();
    QCOMPARE(queueTimer(sender)->interval(), 150);
    QTRY_COMPARE(calls().last(), QStringLiteral("open third|View"));
    expire(sender);
    QVERIFY(!queueTimer(sender)->isActive());
    QCOMPARE(calls(),
             QStringList({QStringLiteral("open first|View"),
                          QStringLiteral("close"),
                          QStringLiteral("open second|View"),
                          QStringLiteral("open third|View"),
                          QStringLiteral("close")}));
}

void TestAppNotificationSender::recordSentWhileShowingReopensTheShownOne()
{
    AppNotificationSender sender;
    sender.sendNotification({QString(), QStringLiteral("shown"), QString(), {}});
    QTRY_COMPARE(calls().size(), 1);
    closeTimer(sender)->start(1000); // as if most of the countdown had passed
    sender.sendNotification({QString(), QStringLiteral("waiting"), QString(), {}});
    QCOMPARE(queueTimer(sender)->interval(), 0);
    QTRY_COMPARE(calls().size(), 2);
    QCOMPARE(calls().last(), QStringLiteral("open shown|"));
    QCOMPARE(closeTimer(sender)->interval(), 5000);
    QVERIFY(closeTimer(sender)->remainingTime() > 1000);

    expire(sender);
    QTRY_COMPARE(calls().last(), QStringLiteral("open waiting|"));
    QCOMPARE(calls(),
             QStringList({QStringLiteral("open shown|"),
                          QStringLiteral("open shown|"),
                          QStringLiteral("close"),
                          QStringLiteral("open waiting|")}));
}

void TestAppNotificationSender::actionRunsOnceAndRemovesRecord()
{
    AppNotificationSender sender;
    int firstRuns = 0;
    int secondRuns = 0;
    sender.sendNotification({QString(), QStringLiteral("one"), QStringLiteral("Update"), [&] { ++firstRuns; }});
    sender.sendNotification({QString(), QStringLiteral("two"), QStringLiteral("Restart"), [&] { ++secondRuns; }});
    QTRY_COMPARE(calls().size(), 1);
    pressAction();
    QCOMPARE(firstRuns, 1);
    QVERIFY(!closeTimer(sender)->isActive());
    QTRY_COMPARE(calls().last(), QStringLiteral("open two|Restart"));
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
    AppNotificationSender sender;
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
    AppNotificationSender sender;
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
    // Moved one level down, the popup is no longer a direct child of the content item.
    QQuickItem* content = App::context()->rootWindow()->contentItem();
    auto holder = std::make_unique<QObject>(content);
    static_cast<QObject*>(m_popup)->setParent(holder.get());
    QVERIFY(!popup());

    int runs = 0;
    {
        AppNotificationSender sender;
        sender.sendNotification({QString(), QStringLiteral("unseen"), QStringLiteral("Update"), [&] { ++runs; }});
        sender.sendNotification({QString(), QStringLiteral("back"), QStringLiteral("Update"), [&] { ++runs; }});
        QTRY_VERIFY(closeTimer(sender)->isActive());
        QCOMPARE(closeTimer(sender)->interval(), 5000);
        expire(sender);
        QTRY_VERIFY(closeTimer(sender)->isActive());

        // Not connected at construction, so the popup's signals do not reach this sender even
        // once the popup is back; the lookup for opening finds it again.
        static_cast<QObject*>(m_popup)->setParent(content);
        QMetaObject::invokeMethod(m_popup, "pressAction");
        QCOMPARE(runs, 0);
        QVERIFY(calls().isEmpty());
        sender.sendNotification({QString(), QStringLiteral("third"), QString(), {}});
        QTRY_COMPARE(calls(), QStringList{QStringLiteral("open back|Update")});
    }
    QCOMPARE(runs, 0);
}

CORVALA_APP_TEST_MAIN(TestAppNotificationSender)

#include "tst_appnotificationsender.moc"
