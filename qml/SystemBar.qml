import QtQuick 2.12

// Window buttons drawn by the application; only close does anything.
Item {
    id: bar

    signal close

    implicitWidth: row.width
    implicitHeight: row.height

    Row {
        id: row

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        SystemBarButton {
            id: minimizeButton

            icon: "qrc:/icon/win-minimize.png"
            enabled: false
        }

        SystemBarButton {
            id: restoreButton

            icon: "qrc:/icon/win-open.png"
            enabled: false
        }

        SystemBarButton {
            id: closeButton

            icon: "qrc:/icon/win-close.png"
            onClicked: bar.close()
        }
    }
}
