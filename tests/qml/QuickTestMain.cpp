// Runs the tst_*.qml files with the engine set up as the application sets it up: the dp_N sizes,
// the desktop values, and the singleton Settings, here on the test's temporary store.

#include "AppContext.h"
#include "QmlTestSupport.h"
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
        registerTestSettingsSingleton();
    }

    void qmlEngineAvailable(QQmlEngine* engine) { AppContext::setContextProperties(engine->rootContext()); }
};

QUICK_TEST_MAIN_WITH_SETUP(corvala_qml, Setup)

#include "QuickTestMain.moc"
