#include "AppContext.h"
#include "AppContextAccess.h"
#include "AppTestMain.h"
#include "DeploymentConfig.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"
#include "TestSupport.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

class TestQmlEngineHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeProperties_data();
    void sizeProperties();
    void noSizePropertyBeyondTheLast();
    void documentsReadSizes();
    void everyDocumentSharesTheContextSettings();
    void updateSourceFollowsTheDeployment_data();
    void updateSourceFollowsTheDeployment();

private:
    std::unique_ptr<QObject> create(const QByteArray& qml);

    // The engine's host as in the application, without the rest of the start-up.
    std::unique_ptr<AppContext> m_context = std::make_unique<AppContext>(nullptr);
    QQmlApplicationEngine* m_engine = nullptr;
    QStringList m_log;
};

void TestQmlEngineHost::initTestCase()
{
    AppContext* context = m_context.get();
    AppContextAccess::setSettings(context, AppContextAccess::createSettingsFactory(context)->create(context));
    {
        LogCapture log;
        m_engine = context->createQmlEngine();
        m_log = LogCapture::lines();
    }
    QVERIFY(m_engine);
    QCOMPARE(m_engine->parent(), context);
    QVERIFY(m_engine->rootObjects().isEmpty());
    QCOMPARE(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    QCOMPARE(m_log.filter(QStringLiteral("Scaling ratio is")),
             QStringList{QStringLiteral("Info - Scaling ratio is 1")});
}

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

void TestQmlEngineHost::sizeProperties_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("no leading zeros") << 17;
    QTest::newRow("middle") << 512;
    QTest::newRow("last") << 1023;
}

void TestQmlEngineHost::sizeProperties()
{
    QFETCH(int, index);
    QQmlExpression expression(m_engine->rootContext(), nullptr, QStringLiteral("dp_%1").arg(index));
    const QVariant value = expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    QCOMPARE(value.userType(), int(QMetaType::Int));
    QCOMPARE(value.toInt(), index);
}

void TestQmlEngineHost::noSizePropertyBeyondTheLast()
{
    for (const QString& name : {QStringLiteral("dp_1024"), QStringLiteral("dp_017")}) {
        QQmlExpression expression(m_engine->rootContext(), nullptr, QStringLiteral("typeof %1").arg(name));
        QCOMPARE(expression.evaluate().toString(), QStringLiteral("undefined"));
    }
    QVERIFY(!m_engine->rootContext()->contextProperty(QStringLiteral("dp_1024")).isValid());
}

void TestQmlEngineHost::documentsReadSizes()
{
    const std::unique_ptr<QObject> object = create(R"(
import QtQuick 2.15
Item {
    width: dp_17
    height: dp_1023 - dp_0
}
)");
    QVERIFY(object);
    QCOMPARE(object->property("width").toInt(), 17);
    QCOMPARE(object->property("height").toInt(), 1023);
}

void TestQmlEngineHost::everyDocumentSharesTheContextSettings()
{
    const QByteArray document = R"(
import QtQuick 2.15
import net.corvala 1.0
QtObject {
    property QtObject settings: Settings
    property bool shortening: Settings.linkHammerEnabled
    function switchShortening(on) { Settings.linkHammerEnabled = on }
}
)";
    const std::unique_ptr<QObject> first = create(document);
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
    QVERIFY(settings->linkHammerEnabled());
    QMetaObject::invokeMethod(first.get(), "switchShortening", Q_ARG(QVariant, false));
    QCOMPARE(contextChanged.count(), 1);
    QCOMPARE(otherChanged.count(), 1);
    QVERIFY(!monitors->linkHammerEnabled());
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
    QQmlContext context(m_engine);
    AppContext::setContextProperties(&context);
    DeploymentConfig::setCurrent(before);
    QCOMPARE(context.contextProperty(QStringLiteral("updateSourceAvailable")), QVariant(available));
}

CORVALA_APP_TEST_MAIN(TestQmlEngineHost)

#include "tst_qmlenginehost.moc"
