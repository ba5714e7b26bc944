import QtQuick 2.12
import QtQuick.Templates 2.1 as T
import QtGraphicalEffects 1.0
import "components"

// A template button that shows one image over a coloured background.
T.Button {
    id: button

    property int radius: 0
    property alias image: img.source
    property alias imageWidth: img.width
    property alias imageHeight: img.height
    property alias cursorShape: cursorArea.cursorShape
    property alias backgroundColor: backgroundRect.color

    implicitWidth: img.implicitWidth
    implicitHeight: img.implicitHeight

    contentItem: Item {
        Image {
            id: img

            anchors.centerIn: parent
            smooth: false
        }
    }

    background: Rectangle {
        id: backgroundRect

        color: "transparent"

        MouseArea {
            id: cursorArea

            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
        }
    }

    layer.enabled: radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: button.width
            height: button.height
            radius: button.radius
        }
    }

    Keys.onReturnPressed: clicked()

    FocusRing {
        visible: parent.activeFocus
    }
}
