// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// One entry of the row menu: icon and label.
Rectangle {
    id: entry

    property url icon
    property url iconHovered
    property string label
    property int paddingTop: 8
    property int paddingBottom: 8
    property int paddingLeft: 16
    property int paddingRight: 40
    property int spacing: 12
    readonly property alias hovered: mouseArea.containsMouse
    // The keyboard's choice in the menu.
    property bool current: false

    signal clicked

    Accessible.role: Accessible.MenuItem
    Accessible.name: entry.label
    Accessible.selected: entry.current
    Accessible.focusable: true
    Accessible.onPressAction: entry.clicked()
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()
    Keys.onSpacePressed: entry.clicked()
    implicitWidth: paddingLeft + image.width + spacing + Math.ceil(text.width) + paddingRight
    implicitHeight: paddingTop + image.height + paddingBottom
    color: hovered || current ? Qt.rgba(0, 0, 0, 0.1) : "transparent"

    Image {
        id: image

        x: entry.paddingLeft
        y: entry.paddingTop
        width: 24
        height: 24
        smooth: false
        source: (entry.hovered || entry.current) && entry.iconHovered.toString().length > 0 ? entry.iconHovered : entry.icon
    }

    Text {
        id: text

        anchors.left: image.right
        anchors.leftMargin: entry.spacing
        anchors.verticalCenter: image.verticalCenter
        text: entry.label
        color: "#ffffff"
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
