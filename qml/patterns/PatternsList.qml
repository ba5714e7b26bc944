// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"

// The pattern rows, or the placeholder while there are none.
Item {
    id: list

    property var patterns
    property MenuHost menuHost: null

    signal editPattern(var pattern)
    signal deletePattern(var pattern)

    // False when the rows cannot take the focus (none, or the list is off). With a pattern, the
    // keyboard goes to its row, or to the row nearest to `index` when it is gone.
    function focusRows(pattern, index) {
        if (!clipsListView.visible || !clipsListView.enabled)
            return false
        var at = pattern !== undefined ? list.patterns.indexOf(pattern) : -1
        if (at < 0 && index !== undefined && index >= 0)
            at = Math.min(index, clipsListView.count - 1)
        if (at >= 0)
            clipsListView.currentIndex = at
        clipsListView.forceActiveFocus()
        return true
    }

    ListView {
        id: clipsListView

        objectName: "clipsListView"
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Websites")
        anchors.fill: parent
        clip: true
        model: list.patterns
        visible: list.patterns.length > 0
        // Dimmed while shortening is off, but still readable.
        opacity: enabled ? 1 : 0.85
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Keys.onPressed: {
            // An open row menu takes the keys: nothing reaches the rows behind it.
            if (currentItem && currentItem.menuOpen) {
                if (event.key === Qt.Key_Up)
                    currentItem.menu.moveCurrent(-1)
                else if (event.key === Qt.Key_Down)
                    currentItem.menu.moveCurrent(1)
                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                    currentItem.menu.activateCurrent()
                else if (event.key === Qt.Key_Escape)
                    currentItem.menu.close()
                event.accepted = true
                return
            }
            var page = Math.max(1, Math.floor(height / (currentItem ? currentItem.height : height)))
            if (event.key === Qt.Key_Home)
                currentIndex = 0
            else if (event.key === Qt.Key_End)
                currentIndex = count - 1
            else if (event.key === Qt.Key_PageDown)
                currentIndex = Math.min(count - 1, currentIndex + page)
            else if (event.key === Qt.Key_PageUp)
                currentIndex = Math.max(0, currentIndex - page)
            else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                currentItem.openMenu(true)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                list.editPattern(currentItem.pattern)
            else if (event.key === Qt.Key_Delete && currentItem)
                list.deletePattern(currentItem.pattern)
            else
                return
            event.accepted = true
        }

        delegate: PatternItemDelegate {
            width: clipsListView.width
            menuHost: list.menuHost
            onEditMe: list.editPattern(pattern)
            onDeleteMe: list.deletePattern(pattern)
        }
    }

    ScrollIndicator {
        objectName: "patternsScrollIndicator"
        view: clipsListView
    }

    // Built only while there are no rows: hidden, its images and text would still be made.
    Loader {
        id: emptyPlaceholder

        objectName: "emptyPlaceholder"
        anchors.fill: parent
        visible: !clipsListView.visible
        active: list.patterns.length === 0
        sourceComponent: Placeholder {}
    }
}
