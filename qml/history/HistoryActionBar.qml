// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import ".." as Base
import "../components"
import "../theme"

// The way back to the patterns screen on the left, "Clear" on the right.
Base.BackBar {
    id: bar

    property bool canClear: false

    signal clearHistory

    title: qsTr("History")
    trailingWidth: width - clearText.x

    Text {
        id: clearText

        objectName: "clearHistoryButton"
        activeFocusOnTab: visible
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.focusable: true
        Accessible.onPressAction: bar.clearHistory()
        Keys.onReturnPressed: bar.clearHistory()
        Keys.onEnterPressed: bar.clearHistory()
        Keys.onSpacePressed: bar.clearHistory()
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.canClear
        text: qsTr("Clear history")
        color: clearArea.containsMouse ? "#3c83ff" : "#8a94a8"
        font.family: Theme.fontFamily
        font.pixelSize: 13

        FocusRing {
            visible: clearText.activeFocus
        }

        MouseArea {
            id: clearArea

            anchors.fill: parent
            anchors.margins: -8
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.clearHistory()
        }
    }
}
