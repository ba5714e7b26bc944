// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import ".." as Base
import "../components"

// The settings screen: title bar (which is also the back button) above the list of options.
Item {
    id: fragment

    signal back
    signal openService
    // What an action did, for the window to say.
    signal notice(string text)

    objectName: "settingsScreen"

    Base.BackBar {
        id: actionBar

        objectName: "settingsActionBar"
        title: qsTr("Settings")
        height: 50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onBack: fragment.back()
    }

    // Scrolls where the window is shorter than the list (a small screen at scale 2, a long note).
    Flickable {
        id: scroller

        objectName: "settingsScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: actionBar.bottom
        contentHeight: settingsList.height + (fileTransfer.visible ? fileTransfer.height + 24 : 0) + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        SettingsList {
            id: settingsList

            objectName: "settingsList"
            width: scroller.width
            // The list's rows stand 24 in from its top.
            height: implicitHeight + 24
            onOpenService: fragment.openService()
        }

        FileTransferRows {
            id: fileTransfer

            objectName: "fileTransfer"
            x: 24
            y: settingsList.height + 24
            width: scroller.width - 2 * 24
            onNotice: fragment.notice(text)
        }
    }

    ScrollIndicator {
        objectName: "settingsScrollIndicator"
        view: scroller
    }
}
