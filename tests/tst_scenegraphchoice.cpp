// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneGraphChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSceneGraphChoice : public QObject
{
    Q_OBJECT

private slots:
    void softwareWanted_data();
    void softwareWanted();
};

void TestSceneGraphChoice::softwareWanted_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("software");

    QTest::newRow("no GPU") << QStringList() << QStringList() << true;
    QTest::newRow("no GPU, only other devices") << QStringList{"dri/by-path", "null", "tty0"} << QStringList() << true;
    QTest::newRow("render node") << QStringList{"dri/renderD128"} << QStringList() << false;
    QTest::newRow("card without render node") << QStringList{"dri/card0"} << QStringList() << false;
    QTest::newRow("NVIDIA's own driver") << QStringList{"nvidiactl", "nvidia0"} << QStringList() << false;
    QTest::newRow("Mesa told to render in software")
        << QStringList{"dri/renderD128"} << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << true;
    QTest::newRow("Mesa told not to") << QStringList{"dri/renderD128"} << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"}
                                      << false;
    QTest::newRow("renderer named by the user, no GPU")
        << QStringList() << QStringList{"QT_QUICK_BACKEND=opengl"} << false;
    QTest::newRow("renderer named the old way, no GPU")
        << QStringList() << QStringList{"QMLSCENE_DEVICE=softwarecontext"} << false;
    QTest::newRow("empty renderer name counts as none") << QStringList() << QStringList{"QT_QUICK_BACKEND="} << true;
}

void TestSceneGraphChoice::softwareWanted()
{
    QFETCH(QStringList, devices);
    QFETCH(QStringList, environment);
    QFETCH(bool, software);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& device : devices) {
        const QString path = root.filePath(device);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (device.endsWith(QLatin1String("by-path"))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env;
    for (const QString& entry : environment) {
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    }
    QCOMPARE(SceneGraphChoice::softwareWanted(env, root.path()), software);
}

QTEST_GUILESS_MAIN(TestSceneGraphChoice)
#include "tst_scenegraphchoice.moc"
