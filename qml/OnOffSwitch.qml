import QtQuick 2.12
import QtQuick.Controls 2.2
import "components"

// The header's on/off switch: a white groove with a blue handle, no label.
Switch {
    id: control

    implicitWidth: 36
    implicitHeight: 20
    // The groove is the whole control, so no room is kept around it.
    padding: 0
    // Tab reaches it; a click leaves the keyboard where it was.
    focusPolicy: Qt.TabFocus
    contentItem: Item {}

    indicator: Rectangle {
        id: groove
        objectName: "groove"

        x: control.leftPadding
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

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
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
