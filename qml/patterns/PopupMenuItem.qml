import QtQuick 2.12

// One entry of the row menu: icon and label.
Rectangle {
    id: entry

    property url icon
    property url iconHovered
    property string label
    property int paddingTop: dp_8
    property int paddingBottom: dp_8
    property int paddingLeft: dp_16
    property int paddingRight: dp_40
    property int spacing: dp_12
    readonly property alias hovered: mouseArea.containsMouse
    // The keyboard's choice in the menu.
    property bool current: false

    signal clicked

    implicitWidth: paddingLeft + image.width + spacing + Math.ceil(text.width) + paddingRight
    implicitHeight: paddingTop + image.height + paddingBottom
    color: hovered || current ? Qt.rgba(0, 0, 0, 0.1) : "transparent"

    Image {
        id: image

        x: entry.paddingLeft
        y: entry.paddingTop
        width: dp_24
        height: dp_24
        smooth: false
        source: (entry.hovered || entry.current) && entry.iconHovered.toString().length > 0 ? entry.iconHovered : entry.icon
    }

    Text {
        id: text

        anchors.left: image.right
        anchors.leftMargin: entry.spacing
        anchors.verticalCenter: image.verticalCenter
        text: entry.label
        color: "#ffffff"
        horizontalAlignment: Text.AlignLeft
        font.family: robotoMedium.name
        font.pixelSize: dp_15
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.clicked()
    }
}
