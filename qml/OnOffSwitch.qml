// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "components"

// The header's on/off switch: a white groove with a blue handle, no label. Built of plain items: a
// control module's switch would load that module and its style at the first open of the window.
Item {
    id: control

    property bool checked: false
    // The state in words, for the tooltip and a screen reader: the colours alone do not say it.
    readonly property string stateText: checked ? qsTr("Shortening is on") : qsTr("Shortening is off")

    // Only a change by the user, after `checked` has its new value; a change from the setting
    // moves the switch without it.
    signal toggled

    function toggle() {
        control.checked = !control.checked
        control.toggled()
    }

    implicitWidth: 36
    implicitHeight: 20
    // Tab reaches it; a click leaves the keyboard where it was.
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: qsTr("Shortening")
    Accessible.description: control.stateText
    Accessible.checkable: true
    Accessible.checked: control.checked
    Accessible.focusable: true
    Accessible.onToggleAction: control.toggle()
    Accessible.onPressAction: control.toggle()
    Keys.onSpacePressed: control.toggle()
    // Enter confirms as Space does.
    Keys.onReturnPressed: control.toggle()
    Keys.onEnterPressed: control.toggle()

    Rectangle {
        id: groove
        objectName: "groove"

        y: control.height / 2 - height / 2
        width: 36
        height: 20
        radius: 40
        color: control.checked ? "#ffffff" : Qt.rgba(1, 1, 1, 0.6)

        Rectangle {
            id: handle
            objectName: "handle"

            y: 3
            x: control.checked ? groove.width - 14 - 4 : 4
            width: 14
            height: 14
            radius: width / 2
            color: control.checked ? "#3c83ff" : Qt.rgba(60 / 255, 131 / 255, 1, 0.4)
        }
    }

    MouseArea {
        id: switchArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: control.toggle()
    }

    HoverToolTip {
        objectName: "toolTip"
        text: control.stateText
        shown: switchArea.containsMouse
    }

    FocusRing {
        visible: control.activeFocus
    }
}
