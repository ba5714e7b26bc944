// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppContext.h"
#include "AppContextAccess.h"
#include "AppTestMain.h"
#include "Settings.h"
#include "SharedSettingsFactory.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <link.h>

#include <memory>

// The first window and the first card load only the QML modules they draw with: a control
// module and its style cost more at the first show than the whole window does.
class TestFirstShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsNoControlModule_data();
    void loadsNoControlModule();

private:
    // The engine's host as in the application, without the rest of the start-up.
    std::unique_ptr<AppContext> m_context = std::make_unique<AppContext>(nullptr);
};

namespace {

QStringList loadedLibraries()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

} // namespace

void TestFirstShow::initTestCase()
{
    AppContext* context = m_context.get();
    Settings* settings = AppContextAccess::createSettingsFactory(context)->create(context);
    AppContextAccess::setSettings(context, settings);
    // A row in the list and the pattern editor open: every part of the first screen exists.
    settings->addPattern(QStringLiteral("example.com"));
    const QStringList before = loadedLibraries().filter(QStringLiteral("/qml/"));
    QVERIFY2(before.isEmpty(), qPrintable(before.join(QLatin1Char(' '))));
}

void TestFirstShow::loadsNoControlModule_data()
{
    QTest::addColumn<bool>("card");
    QTest::addColumn<QString>("part");
    // The card first: it may well come before the window is ever opened.
    QTest::newRow("card") << true << QStringLiteral("wndContent");
    QTest::newRow("window") << false << QStringLiteral("actionBar");
}

void TestFirstShow::loadsNoControlModule()
{
    QFETCH(bool, card);
    QFETCH(QString, part);
    AppContext* context = m_context.get();
    QQuickWindow* window = card ? context->notificationPopup() : context->mainWindow();
    QVERIFY(window);
    window->show();
    QTRY_VERIFY(window->findChild<QQuickItem*>(part));
    if (!card) {
        QVERIFY(QMetaObject::invokeMethod(window->findChild<QQuickItem*>(QStringLiteral("actionBar")), "openForNew"));
        QTRY_VERIFY(window->findChild<QQuickItem*>(QStringLiteral("input"))->isVisible());
    }
    // The QtQuick and QtQuick.Window plugins are all either needs.
    const QStringList modules = loadedLibraries().filter(QStringLiteral("/qml/"));
    QVERIFY(!modules.isEmpty());
    for (const QString& module : modules) {
        QVERIFY2(module.contains(QLatin1String("/qml/QtQuick.2/"))
                     || module.contains(QLatin1String("/qml/QtQuick/Window.2/")),
                 qPrintable(module));
    }
    window->hide();
}

CORVALA_APP_TEST_MAIN(TestFirstShow)

#include "tst_firstshow.moc"
