// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// Window buttons drawn by the application; only close does anything. The other two show only on
// Windows, where users expect the three; elsewhere a button that does nothing is not drawn.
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

            objectName: "minimizeButton"
            visible: Qt.platform.os === "windows"
            icon: "qrc:/icon/win-minimize.png"
            enabled: false
        }

        SystemBarButton {
            id: restoreButton

            objectName: "restoreButton"
            visible: Qt.platform.os === "windows"
            icon: "qrc:/icon/win-open.png"
            enabled: false
        }

        SystemBarButton {
            id: closeButton

            objectName: "closeButton"
            toolTip: qsTr("Close the window")
            Accessible.name: qsTr("Close window")
            icon: "qrc:/icon/win-close.png"
            onClicked: bar.close()
        }
    }
}
