// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.2
import ".."
import "../components"

// The row's menu: "Edit website" and "Delete" on a blue card.
ShadowedWindow {
    id: menuWnd

    property int contentVPadding: 10
    // Where the window keeps track of its open menu; none in a screen shown alone.
    property MenuHost host: null
    // The entry the keyboard is on: -1 for none (opened by the pointer), 0 "Edit website", 1 "Delete".
    property int currentIndex: -1

    signal editLink
    signal deleteItem

    radius: 4
    backgroundColor: "#3c83ff"
    modality: Qt.NonModal
    shadowEnabled: host ? host.shadowEnabled : false
    shadowVerticalOffset: 10
    shadowHorizontalOffset: 5
    shadowBlurRadius: 8
    shadowColor: Qt.rgba(60 / 255, 131 / 255, 1, 0.4)
    // A tool window the window manager is told to leave alone, not a popup: it stays out of its
    // way just the same, and Qt's accessibility lists it among the application's windows, where it
    // leaves popups out.
    flags: recommendedFlags | Qt.Tool | Qt.BypassWindowManagerHint | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    content: wndContent
    // The main window covers itself while a menu is open, so a press there only closes the menu.
    onVisibleChanged: {
        if (!host)
            return
        if (visible)
            host.shown = menuWnd
        else if (host.shown === menuWnd)
            host.shown = null
    }

    // The list keeps the keyboard while its menu is open and hands the keys on here.
    function moveCurrent(step) {
        currentIndex = currentIndex < 0 ? 0 : Math.max(0, Math.min(1, currentIndex + step))
    }

    function activateCurrent() {
        if (currentIndex === 0)
            wndContent.editLink()
        else if (currentIndex === 1)
            wndContent.deleteItem()
    }

    // For window systems that give the menu the keyboard.
    Shortcut {
        sequence: "Esc"
        onActivated: menuWnd.close()
    }

    Item {
        id: wndContent

        function editLink() {
            menuWnd.close()
            menuWnd.editLink()
        }

        function deleteItem() {
            menuWnd.close()
            menuWnd.deleteItem()
        }

        Accessible.role: Accessible.PopupMenu
        Accessible.name: qsTr("Menu")
        implicitWidth: items.width
        implicitHeight: Math.ceil(items.height) + 2 * menuWnd.contentVPadding

        Column {
            id: items

            anchors.centerIn: parent
            width: Math.ceil(Math.max(editMenuItem.implicitWidth, deleteMenuItem.implicitWidth))

            PopupMenuItem {
                id: editMenuItem

                objectName: "editMenuItem"
                width: items.width
                current: menuWnd.currentIndex === 0
                label: qsTr("Edit website")
                icon: "qrc:/icon/i-edit.png"
                onClicked: wndContent.editLink()
            }

            PopupMenuItem {
                id: deleteMenuItem

                objectName: "deleteMenuItem"
                width: items.width
                current: menuWnd.currentIndex === 1
                label: qsTr("Delete")
                icon: "qrc:/icon/i-delete.png"
                onClicked: wndContent.deleteItem()
            }
        }
    }
}
