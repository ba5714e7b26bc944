// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"
import "../theme"

// "Add"/"Save" pill that fills with blue while hovered.
BasicButton {
    id: button

    property string text
    property int horizontalMargin: 10
    property real hoverFactor: 0

    Accessible.name: button.text
    opacity: enabled ? 1 : 0.4
    state: hovered ? "hovered" : ""
    states: State {
        name: "hovered"

        PropertyChanges {
            target: button
            hoverFactor: 1
        }
    }
    transitions: Transition {
        NumberAnimation {
            property: "hoverFactor"
            duration: 150
        }
    }

    Rectangle {
        height: 24
        width: label.width + 2 * button.horizontalMargin
        radius: 40
        border.width: 2
        border.color: Qt.rgba(60 / 255, 131 / 255, 1, 1)
        color: Qt.rgba(60 / 255, 131 / 255, 1, button.hoverFactor)

        Text {
            id: label

            anchors.centerIn: parent
            width: Math.ceil(implicitWidth)
            text: button.text
            font.family: Theme.fontFamily
            font.weight: Font.Bold
            font.pixelSize: 13
            color: Qt.rgba((60 + 195 * button.hoverFactor) / 255, (131 + 124 * button.hoverFactor) / 255, 1, 1)
        }
    }
}
