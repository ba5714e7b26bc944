#include "AppContextAccess.h"
#pragma once

#include "App.h"
#include "TestSupport.h"

#include <QtTest>

// The main() of a test that needs App::context(): the application object is made and
// initialized the way the application's own main() does it.
#define CORVALA_APP_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        setApplicationIdentity();                                                                                      \
        App app(argc, argv);                                                                                           \
        AppContextAccess::createSettingsFactory(App::context());                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
