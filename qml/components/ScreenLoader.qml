// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// One screen of the window, built the first time it shows and kept while the window is shown;
// the hidden window drops it.
Loader {
    id: loader

    property bool windowShown: false
    property bool shown: false
    // Built once shown, until the window hides.
    property bool opened: false

    visible: shown
    active: windowShown && (shown || opened)
    onLoaded: opened = true
    onWindowShownChanged: {
        if (!windowShown)
            opened = false
    }
}
