import QtQuick 2.12
import QtQuick.Controls 2.12

// One pattern row: link glyph, the pattern, and a menu handle shown while hovered.
Rectangle {
    id: row

    readonly property string pattern: modelData

    signal editMe(var pattern)
    signal deleteMe(var pattern)

    readonly property bool menuOpen: popupMenu.visible
    readonly property alias menu: popupMenu

    // The menu's top-right corner lands on the handle's top-right corner on screen. Opened from
    // the keyboard, its first entry is chosen.
    function openMenu(fromKeyboard) {
        popupMenu.currentIndex = fromKeyboard ? 0 : -1
        var p = itemMenuMouseArea.mapToItem(appWnd.contentItem, 0, 0)
        popupMenu.x = appWnd.x + p.x + itemMenuMouseArea.width - popupMenu.width
        popupMenu.y = appWnd.y + p.y
        popupMenu.show()
    }

    implicitHeight: dp_40
    color: hoverInterceptor.containsMouse || itemMenuMouseArea.containsMouse ? "#14295cb5" : "transparent"

    // The keyboard's place in the list.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: dp_2
        visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus
        color: "transparent"
        border.width: dp_2
        border.color: "#1f63c9"
        radius: dp_3
    }

    Image {
        id: favicon

        x: dp_24
        anchors.verticalCenter: parent.verticalCenter
        width: dp_16
        height: dp_16
        source: "qrc:/icon/placeholder-link.png"
        smooth: false
    }

    Text {
        id: urlText

        objectName: "urlText"

        anchors.left: favicon.right
        anchors.leftMargin: dp_11
        anchors.right: itemMenu.right
        anchors.rightMargin: dp_31
        anchors.verticalCenter: parent.verticalCenter
        z: 1
        text: modelData
        elide: Text.ElideRight
        color: "#394c6d"
        font.family: robotoRegular.name
        font.pixelSize: dp_15
    }

    Image {
        id: itemMenu

        anchors.right: parent.right
        anchors.rightMargin: dp_8
        anchors.verticalCenter: parent.verticalCenter
        width: dp_24
        height: dp_24
        z: 1
        smooth: false
        source: itemMenuMouseArea.containsMouse ? "qrc:/icon/i-drop-menu-hover.png" : "qrc:/icon/i-drop-menu.png"
        visible: hoverInterceptor.containsMouse || itemMenuMouseArea.containsMouse
    }

    MouseArea {
        id: hoverInterceptor

        anchors.fill: parent
        hoverEnabled: true
    }

    MouseArea {
        id: itemMenuMouseArea

        objectName: "itemMenuMouseArea"
        x: itemMenu.x
        y: itemMenu.y
        width: itemMenu.width
        height: itemMenu.height
        z: 2
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        ToolTip.text: qsTr("Edit or delete")
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        onClicked: row.openMenu(false)
    }

    PopupMenu {
        id: popupMenu

        objectName: "popupMenu"
        onEditLink: row.editMe(modelData)
        onDeleteItem: row.deleteMe(modelData)
    }
}
