// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// Shows which control the keyboard is on; put inside the control, shown while it has the focus.
Rectangle {
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -2
    color: "transparent"
    border.width: 2
    border.color: "#1f63c9"
    radius: 3
    z: 100
}
