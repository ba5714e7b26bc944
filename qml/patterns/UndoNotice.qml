// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../service" as Service
import "../theme"

// What the undo bar says after a deletion, and its Undo button.
Item {
    id: notice

    property string pattern

    signal undo

    Text {
        objectName: "undoText"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: undoButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Deleted %1").arg(notice.pattern)
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: "#394c6d"
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    Service.ServiceButton {
        id: undoButton

        objectName: "undoButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Undo")
        onClicked: notice.undo()
    }
}
