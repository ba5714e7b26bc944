// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "theme"

// White pill with a blue label, the action of a notification.
Rectangle {
    id: button

    property alias text: label.text
    // Colours the label only; the pill stays white.
    property alias color: label.color

    signal clicked

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    implicitHeight: 30
    implicitWidth: Math.ceil(label.width) + 2 * 18
    radius: 40

    Text {
        id: label

        objectName: "actionLabel"
        anchors.centerIn: parent
        width: Math.ceil(implicitWidth)
        textFormat: Text.PlainText
        color: "#3c83ff"
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: true
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
