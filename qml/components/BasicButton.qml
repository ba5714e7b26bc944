// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// A button whose whole look is the one item declared inside it.
Item {
    id: button

    default property var item
    readonly property bool hovered: mouseArea.containsMouse
    readonly property MouseArea mouseArea: MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    readonly property Item focusRing: FocusRing {
        visible: button.activeFocus
    }

    // Says what the button does, for a button that shows only an icon.
    property string toolTip

    signal clicked

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.toolTip
    Accessible.focusable: true
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
    width: item ? item.width : 0
    height: item ? item.height : 0

    // The declared item only becomes a child here; the mouse area goes last so it lies on top.
    Component.onCompleted: data = [item, mouseArea, focusRing]

    HoverToolTip {
        objectName: "toolTip"
        text: button.toolTip
        shown: button.hovered
    }
}
