import QtQuick 2.12
import QtGraphicalEffects 1.0
import net.corvala 1.0

// The header: gradient, logo, the main on/off switch, and the handle for dragging the window.
Item {
    id: panel

    implicitWidth: dp_300
    implicitHeight: dp_93

    Image {
        id: logoBackgroundMac

        anchors.fill: parent
        source: "qrc:/icon/top.png"
        smooth: false
        visible: Qt.platform.os === "osx"
    }

    LinearGradient {
        id: logoBackgroundWin

        anchors.fill: parent
        visible: !logoBackgroundMac.visible
        start: Qt.point(0, height * 1 / 3)
        end: Qt.point(width, height * 2 / 3)
        cached: true
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#6cb0ff"
            }

            GradientStop {
                position: 1
                color: "#5d7aff"
            }
        }
    }

    Image {
        id: logoImg

        anchors.left: parent.left
        anchors.leftMargin: dp_12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: dp_15
        width: dp_166
        height: dp_40
        source: "qrc:/icon/logo_Corvala.png"
        smooth: false
    }

    OnOffSwitch {
        id: onOffSwitch

        objectName: "onOffSwitch"
        anchors.right: parent.right
        anchors.rightMargin: dp_24
        anchors.verticalCenter: logoImg.verticalCenter
        z: 1
        checked: Settings.linkHammerEnabled
        onToggled: Settings.linkHammerEnabled = checked
    }

    MouseArea {
        id: moveArea

        property int startPosX
        property int startPosY

        anchors.fill: parent
        enabled: Qt.platform.os !== "osx"
        onPressed: {
            startPosX = mouse.x
            startPosY = mouse.y
        }
        // Kept on the available area, or it could end up over the tray icon and take its clicks.
        onPositionChanged: appWnd.keepInside(appWnd.x + mouse.x - startPosX, appWnd.y + mouse.y - startPosY)
    }
}
