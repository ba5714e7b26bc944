// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"
import "theme"

// Image button (with an optional hover image) or text on a coloured box, with an optional blurred shadow.
Item {
    id: button

    property alias image: normalImage.source
    property url hoveredImage
    property alias text: label.text
    readonly property bool textMode: label.text.length > 0
    property alias textFont: label.font
    property color textColor: "#ffffff"
    property color textBackgroundColor: "transparent"
    property int textHorizontalPadding: 0
    property int textVerticalPadding: 0
    property alias contentWidth: contentItem.width
    property alias contentHeight: contentItem.height
    readonly property alias hovered: mouseArea.containsMouse
    property alias cursorShape: mouseArea.cursorShape
    property bool shadowed: false
    property color shadowColor: "#000000"
    property int shadowWidth: 0
    property int shadowHeight: 0
    property int shadowHorizontalOffset: 0
    property int shadowVerticalOffset: 0
    property int shadowBlurRadius: 0
    property int radius: 0
    property real opacity_: 1

    // Says what the button does, for a button that shows only an icon.
    property string toolTip

    signal clicked

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.textMode ? label.text : button.toolTip
    Accessible.focusable: true
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()

    QtObject {
        id: d

        readonly property int horizontalOffset: button.shadowed ? Math.abs(button.shadowHorizontalOffset) + button.shadowWidth + button.shadowBlurRadius : 0
        readonly property int verticalOffset: button.shadowed ? Math.abs(button.shadowVerticalOffset) + button.shadowHeight + button.shadowBlurRadius : 0

        function withOpacity(c) {
            return Qt.rgba(c.r, c.g, c.b, c.a * button.opacity_)
        }
    }

    implicitWidth: Math.ceil(Math.max(contentItem.width, d.horizontalOffset))
    implicitHeight: Math.ceil(Math.max(contentItem.height, d.verticalOffset))

    // A box of shadowWidth by shadowHeight, blurred by shadowBlurRadius: a nine-patch image blurred
    // once in C++ ("image://shadow"), as blur effects do not run on the software renderer.
    BorderImage {
        id: shadow
        objectName: "shadow"

        readonly property int blur: button.shadowBlurRadius

        function hex(value) {
            var text = Math.round(value * 255).toString(16)
            return text.length < 2 ? "0" + text : text
        }

        z: 0
        x: button.shadowHorizontalOffset - blur
        y: button.shadowVerticalOffset - blur
        width: button.shadowWidth + 2 * blur
        height: button.shadowHeight + 2 * blur
        border.left: 2 * blur + button.radius
        border.right: 2 * blur + button.radius
        border.top: 2 * blur + button.radius
        border.bottom: 2 * blur + button.radius
        opacity: button.opacity_
        visible: button.shadowed
        source: visible ? "image://shadow/" + blur + "/" + button.radius + "/" + hex(button.shadowColor.a) + hex(button.shadowColor.r) + hex(button.shadowColor.g) + hex(button.shadowColor.b) : ""
    }

    Item {
        id: contentItem
        objectName: "contentItem"

        z: 1
        implicitWidth: button.textMode ? Math.ceil(textBox.implicitWidth) : normalImage.implicitWidth
        implicitHeight: button.textMode ? Math.ceil(textBox.implicitHeight) : normalImage.implicitHeight

        Image {
            id: normalImage
        objectName: "normalImage"

            anchors.fill: parent
            smooth: false
            opacity: button.opacity_
            visible: !button.textMode && !hoveredImg.visible
        }

        Image {
            id: hoveredImg
        objectName: "hoveredImg"

            anchors.fill: parent
            smooth: false
            opacity: button.opacity_
            // Decoded at the first hover, not with the window.
            source: mouseArea.containsMouse ? button.hoveredImage : ""
            visible: !button.textMode && button.hoveredImage.toString().length > 0 && mouseArea.containsMouse
        }

        Rectangle {
            id: textBox
        objectName: "textBox"

            anchors.fill: parent
            visible: button.textMode
            radius: button.radius
            implicitWidth: Math.ceil(label.width + 2 * button.textHorizontalPadding)
            implicitHeight: Math.ceil(label.height + 2 * button.textVerticalPadding)
            color: d.withOpacity(button.textBackgroundColor)

            Text {
                id: label
        objectName: "label"

                anchors.centerIn: parent
                width: Math.ceil(implicitWidth)
                color: d.withOpacity(button.textColor)
                font.family: Theme.fontFamily
            }
        }

        MouseArea {
            id: mouseArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }

    // Each part carries the opacity itself, so overlapping parts do not show through each other.
    Component.onCompleted: {
        if (opacity !== 1) {
            opacity_ = opacity
            opacity = 1
        }
    }

    FocusRing {
        visible: button.activeFocus
    }

    HoverToolTip {
        objectName: "toolTip"
        text: button.toolTip
        shown: button.hovered
    }
}
