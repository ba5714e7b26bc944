// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"
import "../theme"

// One pattern row: link glyph, the pattern, and a menu handle shown while hovered.
Rectangle {
    id: row

    readonly property string pattern: modelData
    property MenuHost menuHost: null

    signal editMe(var pattern)
    signal deleteMe(var pattern)

    // The row's menu, made when it first opens: a menu window for every row would be made with the
    // list at the window's first open.
    property var menu: null
    readonly property bool menuOpen: menu !== null && menu.visible

    // Its document too is read only then. Made inside the row, it is transient for the row's window.
    function createMenu() {
        menu = Qt.createComponent("PopupMenu.qml").createObject(row, { "objectName": "popupMenu" })
        menu.host = Qt.binding(function () {
            return row.menuHost
        })
        menu.editLink.connect(function () {
            row.editMe(row.pattern)
        })
        menu.deleteItem.connect(function () {
            row.deleteMe(row.pattern)
        })
    }

    // The menu's top-right corner lands on the handle's top-right corner on screen; where the list
    // has no room below, its bottom lands on the handle's bottom instead, so that it opens upward
    // and stays inside the window. Opened from the keyboard, its first entry is chosen.
    function openMenu(fromKeyboard) {
        if (!menu)
            createMenu()
        var popupMenu = menu
        popupMenu.currentIndex = fromKeyboard ? 0 : -1
        var p = itemMenuMouseArea.mapToGlobal(0, 0)
        popupMenu.x = p.x + itemMenuMouseArea.width - popupMenu.width
        var view = row.ListView.view
        var y = p.y
        if (view) {
            var top = view.mapToGlobal(0, 0).y
            var bottom = top + view.height
            if (y + popupMenu.backY + popupMenu.backHeight > bottom)
                y = Math.max(top - popupMenu.backY, p.y + itemMenuMouseArea.height - popupMenu.backY - popupMenu.backHeight)
        }
        popupMenu.y = y
        popupMenu.show()
    }

    implicitHeight: 40
    Accessible.role: Accessible.ListItem
    Accessible.name: row.pattern
    Accessible.selected: row.ListView.isCurrentItem
    Accessible.focusable: true
    Accessible.onPressAction: row.editMe(row.pattern)
    color: hoverInterceptor.containsMouse || itemMenuMouseArea.containsMouse ? "#14295cb5" : "transparent"

    // The keyboard's place in the list.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: 2
        visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus
        color: "transparent"
        border.width: 2
        border.color: "#1f63c9"
        radius: 3
    }

    Image {
        id: favicon

        x: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "qrc:/icon/placeholder-link.png"
        smooth: false
    }

    Text {
        id: urlText

        objectName: "urlText"

        anchors.left: favicon.right
        anchors.leftMargin: 11
        anchors.right: itemMenu.right
        anchors.rightMargin: 31
        anchors.verticalCenter: parent.verticalCenter
        z: 1
        text: modelData
        elide: Text.ElideRight
        color: "#394c6d"
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Image {
        id: itemMenu

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        z: 1
        smooth: false
        // Decoded at the first hover, not with every row.
        source: !visible ? "" : itemMenuMouseArea.containsMouse ? "qrc:/icon/i-drop-menu-hover.png" : "qrc:/icon/i-drop-menu.png"
        visible: hoverInterceptor.containsMouse || itemMenuMouseArea.containsMouse
    }

    MouseArea {
        id: hoverInterceptor

        objectName: "rowArea"
        anchors.fill: parent
        hoverEnabled: true
        // A right click anywhere on the row opens its menu, as on the handle.
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                row.openMenu(false)
        }
    }

    MouseArea {
        id: itemMenuMouseArea

        objectName: "itemMenuMouseArea"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Menu for %1").arg(row.pattern)
        Accessible.onPressAction: row.openMenu(true)
        x: itemMenu.x
        y: itemMenu.y
        width: itemMenu.width
        height: itemMenu.height
        z: 2
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.openMenu(false)

        HoverToolTip {
            text: qsTr("Edit or delete")
            shown: itemMenuMouseArea.containsMouse
        }
    }
}
