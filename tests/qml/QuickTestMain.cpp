// Runs the tst_*.qml files with the engine set up as the application sets it up: the dp_N sizes,
// the desktop values, and the singleton Settings, here on the test's temporary store.

#include "AppContext.h"
#include "QmlEnvironment.h"
#include "Settings.h"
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
        qmlRegisterSingletonType<Settings>(
            "net.corvala", 1, 0, "Settings", [](QQmlEngine*, QJSEngine*) -> QObject* { return new Settings; });
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        AppContext::setSizeProperties(engine->rootContext());
        QmlEnvironment::publish(engine->rootContext());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(corvala_qml, Setup)

#include "QuickTestMain.moc"
