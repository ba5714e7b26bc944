// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContextAccess.h"
#pragma once

#include "TestSupport.h"

#include <QApplication>
#include <QtTest>

// The main() of a test of the application's windows: the application object is made with the
// identity the application's own main() gives it.
#define CORVALA_APP_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        setApplicationIdentity();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
