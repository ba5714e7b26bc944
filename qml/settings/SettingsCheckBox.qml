// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.2
import "../components"
import "../theme"

// A check box whose label wraps at the row's width, the indicator aligned with its first line.
CheckBox {
    id: control

    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    font.family: Theme.fontFamily
    font.pixelSize: 15
    opacity: enabled ? 1 : 0.85
    implicitWidth: Math.ceil(indicator.width + contentItem.implicitWidth + spacing)
    implicitHeight: Math.ceil(Math.max(indicator.height, contentItem.implicitHeight))

    indicator: Image {
        x: control.leftPadding
        y: control.topPadding
        width: 16
        height: 16
        smooth: false
        source: control.checked ? "qrc:/icon/i-check-on.png" : "qrc:/icon/i-check-off.png"

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
        }
    }

    // The control places the content item over its whole padded area; the label sits inside it.
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Text {
            id: label

            objectName: "label"
            x: control.indicator.width + control.spacing
            y: control.indicator.y + control.topPadding
            width: parent.width - x
            text: control.text
            font: control.font
            color: Qt.rgba(57 / 255, 76 / 255, 109 / 255, 1)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    // Enter confirms as Space does.
    Keys.onReturnPressed: {
        toggle()
        toggled()
    }

    FocusRing {
        visible: parent.activeFocus
    }
}
