// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"

// Cross that empties and closes the pattern editor.
BasicButton {
    id: button

    Image {
        width: 16
        height: 16
        source: "qrc:/icon/i-cancel.png"
        smooth: false
        opacity: button.hovered ? 1 : 0.8
    }
}
