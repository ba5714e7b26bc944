// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings.h"

#include <QQmlEngine>
#include <QQuickItem>

// The singleton "Settings" of the QML documents, on the test's temporary store: the
// application's own provider needs a running application.
inline void registerTestSettingsSingleton()
{
    qmlRegisterSingletonType<Settings>(
        "net.corvala", 1, 0, "Settings", [](QQmlEngine*, QJSEngine*) -> QObject* { return new Settings; });
}

// Searches the visual tree: list delegates are not object children of the window.
inline QQuickItem* findVisualItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) {
        return item;
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findVisualItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}
