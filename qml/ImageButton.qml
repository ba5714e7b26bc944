// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"

// A button that shows one image over a coloured background. Plain items: the card, which shows
// it, then loads no control module at its first show.
Item {
    id: button

    property int radius: 0
    property alias image: img.source
    property alias imageWidth: img.width
    property alias imageHeight: img.height
    property alias cursorShape: area.cursorShape
    property alias backgroundColor: backgroundRect.color
    readonly property alias hovered: area.containsMouse
    readonly property alias pressed: area.pressed
    // Says what the button does: it shows only an icon.
    property string toolTip

    signal clicked

    implicitWidth: img.implicitWidth
    implicitHeight: img.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.toolTip
    Accessible.focusable: true
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    // The images have clear corners: rounding the background alone gives the rounded button
    // without a mask effect, which compiles shaders at the first show.
    Rectangle {
        id: backgroundRect

        anchors.fill: parent
        radius: button.radius
        color: "transparent"
    }

    Image {
        id: img

        anchors.centerIn: parent
        smooth: false
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    HoverToolTip {
        objectName: "toolTip"
        text: button.toolTip
        shown: area.containsMouse
    }

    FocusRing {
        visible: button.activeFocus
    }
}
