// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// A pill with a label that a click, Enter, Return or Space presses; filled while hovered or focused.
Rectangle {
    id: button

    property alias text: label.text
    readonly property bool lit: mouseArea.containsMouse || activeFocus

    signal clicked

    implicitWidth: Math.ceil(label.implicitWidth) + 2 * 12
    implicitHeight: 24
    radius: 40
    border.width: 2
    border.color: "#3c83ff"
    color: lit ? "#3c83ff" : "transparent"
    opacity: enabled ? 1 : 0.4
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.focusable: true
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()

    Text {
        id: label

        anchors.centerIn: parent
        font.family: Theme.fontFamily
        font.weight: Font.Bold
        font.pixelSize: 13
        color: button.lit ? "#ffffff" : "#3c83ff"
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
