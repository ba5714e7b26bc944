import QtQuick 2.12
import QtQuick.Controls 2.2
import "components"

// The header's on/off switch: a white groove with a blue handle, no label.
Switch {
    id: control

    implicitWidth: dp_36
    implicitHeight: dp_20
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
        width: dp_36
        height: dp_20
        radius: dp_40
        color: control.checked ? "#ffffff" : Qt.rgba(1, 1, 1, 0.6)

        Rectangle {
            id: handle
        objectName: "handle"

            y: dp_3
            x: control.checked ? groove.width - dp_14 - dp_4 : dp_4
            width: dp_14
            height: dp_14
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
