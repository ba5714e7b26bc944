// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Window 2.2
import "../components"
import "../components/FileOutcome.js" as FileOutcome
import "../patterns" as Patterns
import "../theme"

// The shortened links, newest first, searchable, each with its own menu.
Item {
    id: fragment

    // The application's model; a test sets its own.
    property var model: typeof historyModel !== "undefined" ? historyModel : null
    // The row whose menu or code is shown.
    property int menuRow: -1
    property string menuShortUrl: ""
    property string menuLongUrl: ""
    // The row a link was just copied from, which says so for a moment.
    property int copiedRow: -1

    signal back

    function openMenu(index, shortUrl, longUrl, handle) {
        menuRow = index
        menuShortUrl = shortUrl
        menuLongUrl = longUrl
        var p = handle.mapToItem(fragment, 0, 0)
        rowMenu.x = Math.max(0, p.x + handle.width - rowMenu.width)
        rowMenu.y = Math.min(p.y, fragment.height - rowMenu.height)
        rowMenu.visible = true
        // The keyboard goes into the menu, as into any menu.
        copyShort.forceActiveFocus()
    }

    // Escape closes what is open above the list first; false when nothing was.
    function closeInnermost() {
        if (!rowMenu.visible && !qrOverlay.visible && !clearConfirmation.visible)
            return false
        closeOverlays()
        return true
    }

    function copyFromMenu(text) {
        fragment.model.copy(text)
        copiedRow = menuRow
        copiedTimer.restart()
        closeOverlays()
    }

    function closeOverlays() {
        rowMenu.visible = false
        qrOverlay.visible = false
        clearConfirmation.visible = false
        list.forceActiveFocus()
    }

    // What an action did, for the window to say.
    signal notice(string text)

    function qrAction(name) {
        var actions = qrActions.actions
        var link = fragment.menuShortUrl
        if (name === "copyQrImage") {
            fragment.notice(actions.copyQrCode(link) ? qsTr("QR code copied as an image") : qsTr("The QR code could not be made"))
            return
        }
        var text = FileOutcome.words(actions.saveQrCode(link), qsTr("QR code saved as %1"))
        if (text.length > 0)
            fragment.notice(text)
    }

    objectName: "historyScreen"
    // The application's model reads its rows when a screen first shows them.
    Component.onCompleted: {
        if (fragment.model)
            fragment.model.load()
    }
    onVisibleChanged: {
        if (!visible) {
            closeOverlays()
            searchField.text = ""
            copiedRow = -1
        } else if (fragment.model) {
            fragment.model.refreshTimes()
        }
    }

    // "just now" turns into "1 min ago" while the screen is shown; hidden, nothing runs.
    Timer {
        objectName: "timeRefresh"
        interval: 30000
        repeat: true
        running: fragment.visible && fragment.model !== null
        onTriggered: fragment.model.refreshTimes()
    }

    Timer {
        id: copiedTimer

        interval: 2000
        onTriggered: fragment.copiedRow = -1
    }

    HistoryActionBar {
        id: actionBar

        objectName: "historyActionBar"
        height: 50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        canClear: fragment.model !== null && !fragment.model.empty
        onBack: fragment.back()
        onClearHistory: {
            clearConfirmation.visible = true
            cancelButton.forceActiveFocus()
        }
    }

    TextField {
        id: searchField

        objectName: "searchField"
        anchors.top: actionBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 32
        placeholderText: qsTr("Search links")
        Accessible.name: placeholderText
        selectByMouse: true
        color: "#394c6d"
        font.family: Theme.fontFamily
        font.pixelSize: 13
        onTextChanged: {
            if (fragment.model)
                fragment.model.filter = text
        }
        Keys.onDownPressed: list.forceActiveFocus()

        background: Rectangle {
            radius: 3
            color: "#ffffff"
            border.width: 1
            border.color: searchField.activeFocus ? "#3c83ff" : Qt.rgba(0, 0, 0, 0.11)
        }
    }

    ListView {
        id: list

        objectName: "historyList"
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Shortened links")
        anchors.top: searchField.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        focus: true
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        model: fragment.model
        // The row the keyboard moves to stays in sight.
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        // Rows read after the list was made leave it without a current row: Tab would then reach
        // the list, not a row a screen reader can name.
        onCountChanged: {
            if (currentIndex < 0 && count > 0)
                currentIndex = 0
        }
        Keys.onReturnPressed: {
            if (currentItem)
                currentItem.openMenu(currentItem.handle)
        }

        ScrollBar.vertical: ScrollBar {
            objectName: "historyScrollBar"
            Accessible.name: qsTr("Scroll the links")
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        delegate: HistoryItemDelegate {
            width: list.width
            copied: index === fragment.copiedRow
            current: ListView.isCurrentItem && list.activeFocus
            onOpenMenu: {
                list.currentIndex = index
                fragment.openMenu(index, shortUrl, longUrl, handle)
            }
        }
    }

    Text {
        id: emptyText

        objectName: "emptyText"
        anchors.top: searchField.bottom
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: 218
        visible: fragment.model === null || fragment.model.empty
        text: searchField.text.length > 0 ? qsTr("No shortened link contains these words.") : qsTr("No links yet. Every link Corvala shortens appears here, newest first, to copy again.")
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 20
        horizontalAlignment: Text.AlignHCenter
        color: Qt.rgba(56 / 255, 76 / 255, 111 / 255, 0.6)
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    // A press anywhere else closes what is open above the list.
    MouseArea {
        objectName: "overlayShade"
        anchors.fill: parent
        z: 2
        visible: rowMenu.visible || qrOverlay.visible || clearConfirmation.visible
        onPressed: fragment.closeOverlays()
    }

    Rectangle {
        id: rowMenu

        objectName: "rowMenu"
        z: 3
        visible: false
        radius: 4
        color: "#3c83ff"
        width: Math.ceil(entries.width)
        height: Math.ceil(entries.height) + 2 * 10
        Accessible.role: Accessible.PopupMenu
        Accessible.name: qsTr("Menu")
        Keys.onEscapePressed: fragment.closeOverlays()
        // The arrows move through the entries, wrapping round.
        Keys.onUpPressed: entries.moveFocus(-1)
        Keys.onDownPressed: entries.moveFocus(1)

        Column {
            id: entries

            function moveFocus(step) {
                var count = entries.children.length
                for (var i = 0; i < count; ++i) {
                    if (entries.children[i].activeFocus) {
                        entries.children[(i + step + count) % count].forceActiveFocus()
                        return
                    }
                }
                entries.children[0].forceActiveFocus()
            }

            anchors.centerIn: parent
            width: Math.max(copyShort.implicitWidth, copyLong.implicitWidth, openShort.implicitWidth, showQr.implicitWidth, deleteRow.implicitWidth)

            Patterns.PopupMenuItem {
                id: copyShort

                current: activeFocus
                objectName: "copyShortItem"
                width: entries.width
                label: qsTr("Copy short link")
                onClicked: {
                    fragment.copyFromMenu(fragment.menuShortUrl)
                }
            }

            Patterns.PopupMenuItem {
                id: copyLong

                current: activeFocus
                objectName: "copyLongItem"
                width: entries.width
                label: qsTr("Copy original link")
                onClicked: {
                    fragment.copyFromMenu(fragment.menuLongUrl)
                }
            }

            Patterns.PopupMenuItem {
                id: openShort

                current: activeFocus
                objectName: "openShortItem"
                width: entries.width
                label: qsTr("Open short link")
                onClicked: {
                    fragment.model.open(fragment.menuShortUrl)
                    fragment.closeOverlays()
                }
            }

            Patterns.PopupMenuItem {
                id: showQr

                current: activeFocus
                objectName: "showQrItem"
                width: entries.width
                label: qsTr("Show QR code")
                onClicked: {
                    rowMenu.visible = false
                    qrOverlay.visible = true
                    qrOverlay.forceActiveFocus()
                }
            }

            Patterns.PopupMenuItem {
                id: deleteRow

                current: activeFocus
                objectName: "deleteItem"
                width: entries.width
                label: qsTr("Delete")
                icon: "qrc:/icon/i-delete.png"
                onClicked: {
                    fragment.model.remove(fragment.menuRow)
                    fragment.closeOverlays()
                }
            }
        }
    }

    Rectangle {
        id: qrOverlay

        objectName: "qrOverlay"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("QR code")
        Accessible.focusable: true
        z: 3
        visible: false
        anchors.centerIn: parent
        width: qrImage.width + 2 * 16
        height: qrImage.height + qrCaption.height + qrActions.height + 4 * 16
        radius: 4
        color: "#ffffff"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.11)

        Image {
            id: qrImage

            objectName: "qrImage"
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("QR code of %1").arg(fragment.menuShortUrl)
            x: 16
            y: 16
            width: 180
            height: 180
            // Drawn for the screen's pixels and never scaled smooth, so each module stays sharp.
            sourceSize: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
            smooth: false
            fillMode: Image.PreserveAspectFit
            source: qrOverlay.visible ? "image://qr/" + encodeURIComponent(fragment.menuShortUrl) : ""
        }

        Text {
            id: qrCaption

            anchors.top: qrImage.bottom
            anchors.topMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            width: qrImage.width
            text: fragment.menuShortUrl
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignHCenter
            color: "#394c6d"
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        // The code to paste as an image, or to keep as a file.
        Row {
            id: qrActions

            readonly property var actions: typeof fileActions !== "undefined" ? fileActions : null

            anchors.top: qrCaption.bottom
            anchors.topMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 2 * Theme.bannerSpacing
            visible: actions !== null

            Repeater {
                model: [
                    { name: "copyQrImage", label: qsTr("Copy image") },
                    { name: "saveQrImage", label: qsTr("Save as PNG…") }
                ]

                Text {
                    objectName: modelData.name
                    text: modelData.label
                    color: Theme.linkColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bannerFontSize + 1
                    font.underline: qrArea.containsMouse

                    MouseArea {
                        id: qrArea

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: fragment.qrAction(modelData.name)
                    }
                }
            }
        }
    }

    Rectangle {
        id: clearConfirmation

        objectName: "clearConfirmation"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Clear history")
        Accessible.description: question.text
        z: 3
        visible: false
        anchors.centerIn: parent
        width: 240
        height: question.height + confirmButton.height + 3 * 16
        radius: 4
        color: "#ffffff"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.11)

        Text {
            id: question

            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: 16
            y: 16
            width: parent.width - 2 * 16
            text: qsTr("Clear the whole history? The short links keep working.")
            wrapMode: Text.WordWrap
            color: "#394c6d"
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        Text {
            id: cancelButton

            objectName: "cancelClearButton"
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.focusable: true
            Accessible.onPressAction: fragment.closeOverlays()
            Keys.onReturnPressed: fragment.closeOverlays()
            Keys.onEnterPressed: fragment.closeOverlays()
            Keys.onSpacePressed: fragment.closeOverlays()
            anchors.right: confirmButton.left
            anchors.rightMargin: 24
            anchors.baseline: confirmButton.baseline
            text: qsTr("Cancel")
            color: "#8a94a8"
            font.family: Theme.fontFamily
            font.pixelSize: 13

            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                onClicked: fragment.closeOverlays()
            }

            FocusRing {
                anchors.margins: -4
                visible: cancelButton.activeFocus
            }
        }

        Text {
            id: confirmButton

            objectName: "confirmClearButton"

            function confirm() {
                fragment.model.clear()
                fragment.closeOverlays()
            }

            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.focusable: true
            Accessible.onPressAction: confirm()
            Keys.onReturnPressed: confirm()
            Keys.onEnterPressed: confirm()
            Keys.onSpacePressed: confirm()
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            text: qsTr("Clear")
            color: "#e2574c"
            font.family: Theme.fontFamily
            font.weight: Font.Bold
            font.pixelSize: 13

            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
                onClicked: confirmButton.confirm()
            }

            FocusRing {
                anchors.margins: -4
                visible: confirmButton.activeFocus
            }
        }
    }
}
