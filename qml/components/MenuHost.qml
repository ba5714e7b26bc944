// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml 2.12

// The window's record of its row menus: a menu says here when it opens and closes, and the window
// closes the open one when a press or Escape should only do that.
QtObject {
    // The menu shown at the moment, or null.
    property var shown: null
    // Whether the menus may draw their shadow: only while a compositing manager runs.
    property bool shadowEnabled: false

    function close() {
        if (shown)
            shown.close()
    }
}
