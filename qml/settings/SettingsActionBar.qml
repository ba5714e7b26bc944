import QtQuick 2.12
import ".." as Base
import "../components"

// The whole bar is the way back to the patterns screen; Enter, Return or Space go back too.
Base.ActionBar {
    id: bar

    signal back

    activeFocusOnTab: true
    Keys.onReturnPressed: bar.back()
    Keys.onEnterPressed: bar.back()
    Keys.onSpacePressed: bar.back()

    FocusRing {
        visible: bar.activeFocus
    }

    Item {
        id: backButton

        anchors.fill: parent

        Image {
            id: backIcon

            anchors.left: parent.left
            anchors.leftMargin: dp_24
            anchors.verticalCenter: parent.verticalCenter
            width: dp_16
            height: dp_16
            source: "qrc:/icon/i-back.png"
            smooth: false
        }

        Text {
            anchors.left: backIcon.right
            anchors.leftMargin: dp_11
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Settings")
            color: "#384c6f"
            font.family: robotoBold.name
            font.weight: Font.Bold
            font.pixelSize: dp_15
            font.letterSpacing: 0.4 * dp_1
            font.capitalization: Font.AllUppercase
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.back()
        }
    }
}
