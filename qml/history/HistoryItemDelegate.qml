// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"
import "../theme"

// One shortening: the short link, the long one elided in the middle, when, and a menu handle.
Rectangle {
    id: row

    property bool current: false
    // A link of the row was just copied: the time gives way to the word.
    property bool copied: false
    readonly property alias handle: menuHandle

    signal openMenu(var handle)

    implicitHeight: 54
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("%1, shortened to %2, %3").arg(longUrl).arg(shortUrl).arg(timeText.text)
    Accessible.selected: row.ListView.isCurrentItem
    Accessible.focusable: true
    Accessible.onPressAction: row.openMenu(menuHandle)
    color: current || hoverArea.containsMouse ? "#14295cb5" : "transparent"

    MouseArea {
        id: hoverArea

        objectName: "rowArea"
        anchors.fill: parent
        hoverEnabled: true
        // Either button: a right click is where a menu is looked for.
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: row.openMenu(menuHandle)
    }

    Text {
        id: shortText

        objectName: "shortText"
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: timeText.left
        anchors.rightMargin: 8
        y: 9
        text: shortUrl
        elide: Text.ElideRight
        color: "#394c6d"
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Text {
        id: timeText

        objectName: "timeText"
        anchors.right: menuHandle.left
        anchors.rightMargin: 4
        anchors.baseline: shortText.baseline
        text: row.copied ? qsTr("Copied") : model.timeText
        color: Qt.rgba(56 / 255, 76 / 255, 111 / 255, 0.6)
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    Text {
        id: longText

        objectName: "longText"
        anchors.left: shortText.left
        anchors.right: menuHandle.left
        anchors.rightMargin: 4
        anchors.top: shortText.bottom
        anchors.topMargin: 3
        text: longUrl
        elide: Text.ElideMiddle
        color: Qt.rgba(56 / 255, 76 / 255, 111 / 255, 0.6)
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    Image {
        id: menuHandle

        objectName: "menuHandle"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        smooth: false
        source: handleArea.containsMouse ? "qrc:/icon/i-drop-menu-hover.png" : "qrc:/icon/i-drop-menu.png"

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Menu for %1").arg(shortUrl)
        Accessible.onPressAction: row.openMenu(menuHandle)

        MouseArea {
            id: handleArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: row.openMenu(menuHandle)
        }

        HoverToolTip {
            objectName: "toolTip"
            text: qsTr("Copy, open, show as QR code or delete")
            shown: handleArea.containsMouse
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        height: 1
        color: Qt.rgba(0, 0, 0, 0.06)
    }
}
