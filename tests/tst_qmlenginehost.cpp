// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "AppTestMain.h"
#include "DeploymentConfig.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Builds one application context with its settings and one QML engine, then loads small documents
// into that engine and checks what they can see: the theme and its font, the shared settings and
// the context properties. initTestCase() has to succeed first, because the cases use the engine it
// creates. create() turns QML source into an object that the calling case owns, while the engine
// stays with the context for the whole run.
class TestQmlEngineHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void themeFontRegistered_data();
    void themeFontRegistered();
    void documentsReadTheTheme();
    void noSizeContextProperties();
    void everyDocumentSharesTheContextSettings();
    void updateSourceFollowsTheDeployment_data();
    void updateSourceFollowsTheDeployment();

private:
    std::unique_ptr<QObject> create(const QByteArray& qml);

    // The engine's host as in the application, without the rest of the start-up.
    std::unique_ptr<AppContext> m_context = std::make_unique<AppContext>(nullptr);
    // Owned by m_context, its QObject parent, and therefore never deleted here. It is null until
    // initTestCase() has run.
    QQmlApplicationEngine* m_engine = nullptr;
    QStringList m_log;
};

void TestQmlEngineHost::initTestCase()
{
    AppContext* context = m_context.get();
    AppContextAccess::setSettings(context, AppContextAccess::createSettingsFactory(context)->create(context));
    {
        // The inner block limits the capture to the creation of the engine; the lines are copied
        // out before it ends.
        LogCapture log;
        m_engine = context->createQmlEngine();
        m_log = LogCapture::lines();
    }
    QVERIFY(m_engine);
    QCOMPARE(m_engine->parent(), context);
    QVERIFY(m_engine->rootObjects().isEmpty());
    QCOMPARE(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    // The filtered list is compared as a whole, so the message must appear exactly once and with
    // the ratio 1.
    QCOMPARE(m_log.filter(QStringLiteral("Scaling ratio is")),
             QStringList{QStringLiteral("Info - Scaling ratio is 1")});
}

// The base address lies in qrc:/qml/, so a relative import such as "theme" resolves to
// qrc:/qml/theme. If the document does not compile or cannot be created, the errors are logged and
// null is returned, which the caller has to check.
std::unique_ptr<QObject> TestQmlEngineHost::create(const QByteArray& qml)
{
    QQmlComponent component(m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml/Test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errorString();
    }
    return object;
}

void TestQmlEngineHost::themeFontRegistered_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << QStringLiteral("Regular");
    QTest::newRow("bold") << QStringLiteral("Bold");
}

// The documents name the family only: every weight they use is there, once for the whole run.
void TestQmlEngineHost::themeFontRegistered()
{
    QFETCH(QString, style);
    QVERIFY2(QFontDatabase().styles(QStringLiteral("Roboto")).contains(style),
             qPrintable(QFontDatabase().styles(QStringLiteral("Roboto")).join(QLatin1Char(','))));
}

void TestQmlEngineHost::documentsReadTheTheme()
{
    const std::unique_ptr<QObject> object = create(R"(
import QtQuick 2.15
import "theme"
Text {
    text: "Shortened"
    font.family: Theme.fontFamily
    font.bold: true
    color: Theme.windowColor
}
)");
    QVERIFY(object);
    const QFont font = object->property("font").value<QFont>();
    // QFontInfo describes the font actually matched, not the one asked for, so a substitute for a
    // missing Roboto would show here.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
    QVERIFY(QFontInfo(font).bold());
    QCOMPARE(object->property("color").value<QColor>(), QColor(QStringLiteral("#e7e9f2")));
}

// A size is its number in the documents: the engine starts without a property per size.
void TestQmlEngineHost::noSizeContextProperties()
{
    // typeof gives "undefined" for an unknown name, where reading the name directly would raise a
    // ReferenceError.
    QQmlExpression expression(m_engine->rootContext(), nullptr, QStringLiteral("typeof dp_1"));
    QCOMPARE(expression.evaluate().toString(), QStringLiteral("undefined"));
}

void TestQmlEngineHost::everyDocumentSharesTheContextSettings()
{
    const QByteArray document = R"(
import QtQuick 2.15
import net.corvala 1.0
QtObject {
    property QtObject settings: Settings
    property bool shortening: Settings.shorteningEnabled
    function switchShortening(on) { Settings.shorteningEnabled = on }
}
)";
    const std::unique_ptr<QObject> first = create(document);
    // A second object from the same source shows that documents share one Settings instance rather
    // than each getting its own.
    const std::unique_ptr<QObject> second = create(document);
    QVERIFY(first && second);
    Settings* settings = m_context->settings();
    QVERIFY(settings);
    QCOMPARE(first->property("settings").value<QObject*>(), settings);
    QCOMPARE(second->property("settings").value<QObject*>(), settings);

    // A switch changed in QML reaches the listeners of the instance and, through the factory,
    // the other instances.
    Settings* monitors = AppContextAccess::settingsFactory(m_context.get())->create(this);
    QSignalSpy contextChanged(settings, &Settings::changed);
    QSignalSpy otherChanged(monitors, &Settings::changed);
    // The switch must start on, otherwise setting it to false would change nothing and the counts
    // below would stay at 0.
    QVERIFY(settings->shorteningEnabled());
    // Untyped parameters of a QML function are QVariant to the meta-object system, so the argument
    // has to be passed as one for the method to be found.
    QMetaObject::invokeMethod(first.get(), "switchShortening", Q_ARG(QVariant, false));
    QCOMPARE(contextChanged.count(), 1);
    QCOMPARE(otherChanged.count(), 1);
    QVERIFY(!monitors->shorteningEnabled());
    // The second document was never called: its binding followed the change made through the
    // first.
    QCOMPARE(second->property("shortening").toBool(), false);
    delete monitors;
}

void TestQmlEngineHost::updateSourceFollowsTheDeployment_data()
{
    QTest::addColumn<QString>("appcastUrl");
    QTest::addColumn<bool>("available");
    QTest::newRow("feed") << QStringLiteral("https://127.0.0.1:1/appcast.xml") << true;
    QTest::newRow("no feed") << QString() << false;
}

// The settings screen offers the update check only where the deployment names a feed.
void TestQmlEngineHost::updateSourceFollowsTheDeployment()
{
    QFETCH(QString, appcastUrl);
    QFETCH(bool, available);
    const DeploymentConfig before = DeploymentConfig::current();
    DeploymentConfig config = before;
    config.appcastUrl = appcastUrl;
    DeploymentConfig::setCurrent(config);
    // A context of its own under the engine's root takes the properties for the changed
    // deployment, leaving those set on the root context as they were.
    QQmlContext context(m_engine);
    AppContext::setContextProperties(&context);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed deployment to the cases that follow.
    DeploymentConfig::setCurrent(before);
    QCOMPARE(context.contextProperty(QStringLiteral("updateSourceAvailable")), QVariant(available));
}

CORVALA_APP_TEST_MAIN(TestQmlEngineHost)

#include "tst_qmlenginehost.moc"
