// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneGraphChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>

bool SceneGraphChoice::softwareWanted(const QProcessEnvironment& environment, const QString& deviceRoot)
{
#ifdef Q_OS_LINUX
    if (!environment.value(QStringLiteral("QT_QUICK_BACKEND")).isEmpty()
        || !environment.value(QStringLiteral("QMLSCENE_DEVICE")).isEmpty()) {
        return false;
    }
    const QString mesaSoftware = environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
    if (!mesaSoftware.isEmpty() && mesaSoftware != QLatin1String("0")
        && mesaSoftware.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0) {
        return true;
    }
    // Render nodes and cards of the kernel's graphics drivers, and the proprietary NVIDIA driver's
    // control device: any of them means OpenGL runs on a GPU.
    const QDir dri(deviceRoot + QStringLiteral("/dri"));
    const bool gpu
        = !dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::Files | QDir::System).isEmpty()
        || QFileInfo::exists(deviceRoot + QStringLiteral("/nvidiactl"));
    return !gpu;
#else
    Q_UNUSED(environment)
    Q_UNUSED(deviceRoot)
    return false;
#endif
}

bool SceneGraphChoice::apply()
{
    if (!softwareWanted(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev"))) {
        return false;
    }
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    return true;
}
