import QtQuick 2.12
import ".." as Base

// The way back to the patterns screen on the left, "Clear" on the right.
Base.ActionBar {
    id: bar

    property bool canClear: false

    signal back
    signal clearHistory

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
        id: title

        anchors.left: backIcon.right
        anchors.leftMargin: dp_11
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("History")
        color: "#384c6f"
        font.family: robotoBold.name
        font.weight: Font.Bold
        font.pixelSize: dp_15
        font.letterSpacing: 0.4 * dp_1
        font.capitalization: Font.AllUppercase
    }

    MouseArea {
        objectName: "backArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: clearText.left
        cursorShape: Qt.PointingHandCursor
        onClicked: bar.back()
    }

    Text {
        id: clearText

        objectName: "clearHistoryButton"
        anchors.right: parent.right
        anchors.rightMargin: dp_24
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.canClear
        text: qsTr("Clear history")
        color: clearArea.containsMouse ? "#3c83ff" : "#8a94a8"
        font.family: robotoMedium.name
        font.pixelSize: dp_13

        MouseArea {
            id: clearArea

            anchors.fill: parent
            anchors.margins: -dp_8
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.clearHistory()
        }
    }
}
