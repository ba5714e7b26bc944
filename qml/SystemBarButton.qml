// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"

// One button of the window's system bar; a disabled one still shows but never reacts.
Rectangle {
    id: button

    property url icon
    property bool enabled: true

    // Says what the button does, for a button that shows only an icon.
    property string toolTip

    signal clicked

    activeFocusOnTab: button.enabled && visible
    Accessible.role: Accessible.Button
    Accessible.name: button.toolTip
    Accessible.focusable: button.enabled
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
    implicitWidth: 32
    implicitHeight: 24
    color: button.enabled && mouseArea.containsMouse ? Qt.rgba(0, 0, 0, 0.15) : "transparent"

    Image {
        anchors.fill: parent
        // The buttons of other systems are never decoded.
        source: button.visible ? button.icon : ""
        smooth: false
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (button.enabled)
                button.clicked()
        }
    }

    FocusRing {
        visible: button.activeFocus
    }

    HoverToolTip {
        objectName: "toolTip"
        text: button.toolTip
        shown: mouseArea.containsMouse
    }
}
