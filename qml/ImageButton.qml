import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Templates 2.1 as T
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
    // Says what the button does: it shows only an icon.
    property string toolTip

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

        // The images have clear corners: rounding the background alone gives the rounded button
        // without a mask effect, which compiles shaders at the first show.
        radius: button.radius
        color: "transparent"

        MouseArea {
            id: cursorArea

            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
        }
    }

    ToolTip.text: toolTip
    ToolTip.visible: toolTip.length > 0 && hovered
    ToolTip.delay: 600
    Keys.onReturnPressed: clicked()

    FocusRing {
        visible: parent.activeFocus
    }
}
