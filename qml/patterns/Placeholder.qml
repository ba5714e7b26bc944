import QtQuick 2.12

// Shown instead of the empty list: the arrow points up at the add button.
Item {
    Image {
        id: logoImg

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: dp_65
        width: dp_46
        height: dp_46
        source: "qrc:/icon/placeholder-link.png"
        smooth: false
    }

    Image {
        id: arrowImg

        anchors.right: logoImg.left
        anchors.rightMargin: dp_11
        anchors.top: parent.top
        anchors.topMargin: dp_9
        width: dp_40
        height: dp_70
        source: "qrc:/icon/img-arrow.png"
        smooth: false
    }

    Text {
        objectName: "placeholderText"
        anchors.horizontalCenter: logoImg.horizontalCenter
        anchors.top: logoImg.bottom
        anchors.topMargin: dp_16
        width: dp_218
        text: qsTr("Please add the website, which links you want to shorten.")
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: dp_20
        horizontalAlignment: Text.AlignHCenter
        // Opaque and dark enough to read (4.5:1 on the window's background).
        color: "#56627a"
        font.family: robotoMedium.name
        font.pixelSize: dp_13
    }
}
