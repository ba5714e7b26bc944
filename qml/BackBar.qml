// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"
import "theme"

// The bar at the top of a screen that leads back: a click on it, or Enter, Return or Space while
// it has the keyboard, go back. What a screen adds on the right keeps its own clicks.
ActionBar {
    id: bar

    property alias title: titleText.text
    // The width kept on the right for what the screen adds there.
    property real trailingWidth: 0

    signal back

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Back")
    Accessible.description: titleText.text
    Accessible.focusable: true
    Accessible.onPressAction: bar.back()
    Keys.onReturnPressed: bar.back()
    Keys.onEnterPressed: bar.back()
    Keys.onSpacePressed: bar.back()

    FocusRing {
        visible: bar.activeFocus
    }

    Image {
        id: backIcon

        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "qrc:/icon/i-back.png"
        smooth: false
    }

    Text {
        id: titleText

        anchors.left: backIcon.right
        anchors.leftMargin: 11
        anchors.verticalCenter: parent.verticalCenter
        color: "#384c6f"
        font.family: Theme.fontFamily
        font.weight: Font.Bold
        font.pixelSize: 15
        font.letterSpacing: 0.4
        font.capitalization: Font.AllUppercase
    }

    MouseArea {
        objectName: "backArea"
        anchors.fill: parent
        anchors.rightMargin: bar.trailingWidth
        cursorShape: Qt.PointingHandCursor
        onClicked: bar.back()
    }
}
