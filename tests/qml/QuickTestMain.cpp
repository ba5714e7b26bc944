// Runs the tst_*.qml files with the engine set up as the application sets it up: the dp_N sizes,
// the desktop values, the singleton Settings, here on the test's temporary store, and the Service
// screen's set-up object with the network left out.

#include "AppContext.h"
#include "QmlTestSupport.h"
#include "Settings.h"
#include "TestServiceSetup.h"
#include "TestSupport.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        setApplicationIdentity();
        registerTestSettingsSingleton();
        qmlRegisterType<TestServiceSetup>("net.corvala.test", 1, 0, "TestServiceSetup");
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        AppContext::setContextProperties(engine->rootContext());
        // What the application publishes beside the sizes; a test may hand a screen its own.
        engine->rootContext()->setContextProperty(QStringLiteral("serviceSetup"), new TestServiceSetup(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(corvala_qml, Setup)

#include "QuickTestMain.moc"
