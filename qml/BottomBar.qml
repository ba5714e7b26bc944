// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// Donate on the left; settings and exit on the right.
Rectangle {
    id: bar

    signal openSettings
    signal openHistory
    signal exitApplication
    signal donate

    color: "#f4f5fb"

    // Only the bottom corners are the card's: a radius rounds them, this squares the top ones.
    Rectangle {
        width: parent.width
        height: bar.radius
        color: bar.color
        visible: bar.radius > 0
    }

    DonateButton {
        id: donateButton

        objectName: "donateButton"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.donate()
    }

    // Declared left to right, the order Tab follows; each is placed from the right edge.
    UniButton {
        id: historyButton

        objectName: "historyButton"
        anchors.right: settingsButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        toolTip: qsTr("History")
        image: "qrc:/icon/i-history.png"
        hoveredImage: "qrc:/icon/i-history_active.png"
        contentWidth: 24
        contentHeight: 24
        onClicked: bar.openHistory()
    }

    UniButton {
        id: settingsButton

        objectName: "settingsButton"
        anchors.right: exitButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        toolTip: qsTr("Settings")
        image: "qrc:/icon/i-settings.png"
        hoveredImage: "qrc:/icon/i-settings_active.png"
        contentWidth: 24
        contentHeight: 24
        onClicked: bar.openSettings()
    }

    UniButton {
        id: exitButton

        objectName: "exitButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        toolTip: qsTr("Quit Corvala")
        image: "qrc:/icon/i-exit.png"
        hoveredImage: "qrc:/icon/i-exit_active.png"
        contentWidth: 24
        contentHeight: 24
        onClicked: bar.exitApplication()
    }
}
