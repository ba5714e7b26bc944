// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"
import "theme"

// The "Donate" link of the bottom bar.
BasicButton {
    id: button

    Accessible.name: label.text
    implicitWidth: row.width
    implicitHeight: row.height
    state: hovered ? "active" : ""
    states: State {
        name: "active"

        PropertyChanges {
            target: icon
            source: "qrc:/icon/i-donate_active.png"
        }

        PropertyChanges {
            target: label
            color: "#3c83ff"
        }
    }

    Row {
        id: row

        spacing: 7

        Image {
            id: icon

            source: "qrc:/icon/i-donate.png"
        }

        Text {
            id: label

            anchors.verticalCenter: icon.verticalCenter
            text: qsTr("Donate")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Qt.rgba(56 / 255, 76 / 255, 111 / 255, 0.6)
        }
    }
}
