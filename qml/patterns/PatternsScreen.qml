// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "../components"
import "../theme"

// The patterns screen: add button or editor above the list of patterns.
Item {
    id: fragment

    readonly property bool editing: actionBar.isEditorVisible
    // Where the row menus say they are open.
    property MenuHost menuHost: null
    // Whether the window is active: losing or regaining the activation abandons an edit.
    property bool windowActive: true
    // The row being edited, where the keyboard goes back when the edit ends.
    property string editedPattern: ""

    function cancelEditing() {
        actionBar.closeEditor()
        focusAfterEdit(editedPattern)
    }

    // The keyboard goes back to the rows once the editor closes, to the row of `pattern` (or the
    // one now at `index`); without rows, to "Add website".
    function focusAfterEdit(pattern, index) {
        editedPattern = ""
        if (!fragment.visible)
            return
        if (!patternsList.focusRows(pattern, index))
            actionBar.focusAddButton()
    }

    function deletePattern(pattern) {
        var index = Settings.patternStrings.indexOf(pattern)
        if (index < 0)
            return
        Settings.removePattern(pattern)
        undoBar.pattern = pattern
        undoBar.index = index
        undoTimer.restart()
        focusAfterEdit(undefined, index)
    }

    function undoDelete() {
        if (undoBar.pattern.length === 0)
            return
        var pattern = undoBar.pattern
        Settings.insertPattern(undoBar.index, pattern)
        undoBar.pattern = ""
        undoTimer.stop()
        focusAfterEdit(pattern)
    }

    objectName: "patternsScreen"

    ActionBar {
        id: actionBar

        objectName: "actionBar"
        height: 50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        windowActive: fragment.windowActive
        onAddPattern: {
            Settings.addPattern(pattern)
            fragment.focusAfterEdit(pattern)
        }
        onReplacePattern: {
            Settings.replacePattern(prev, pattern)
            fragment.focusAfterEdit(pattern)
        }
        onCancelled: fragment.focusAfterEdit(fragment.editedPattern)
    }

    PatternsList {
        id: patternsList

        objectName: "patternsList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: undoBar.visible ? undoBar.top : parent.bottom
        anchors.top: actionBar.bottom
        anchors.topMargin: 10
        patterns: Settings.patternStrings
        menuHost: fragment.menuHost
        enabled: !actionBar.isEditorVisible && Settings.shorteningEnabled
        onEditPattern: {
            fragment.editedPattern = pattern
            actionBar.openForEdit(pattern)
        }
        onDeletePattern: fragment.deletePattern(pattern)
    }

    // The last deletion can be undone for a while, by the button or Ctrl+Z.
    Timer {
        id: undoTimer

        interval: 10000
        onTriggered: undoBar.pattern = ""
    }

    Shortcut {
        sequence: "Ctrl+Z"
        enabled: fragment.visible && undoBar.visible
        onActivated: fragment.undoDelete()
    }

    Rectangle {
        id: undoBar

        property string pattern
        property int index: -1

        objectName: "undoBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? 40 : 0
        visible: pattern.length > 0
        color: "#14295cb5"

        // Its words and button are made when a deletion shows them, not with the window.
        Loader {
            id: undoNotice

            anchors.fill: parent
            active: undoBar.visible
            source: "UndoNotice.qml"
            onLoaded: item.pattern = Qt.binding(function () {
                return undoBar.pattern
            })
        }

        Connections {
            target: undoNotice.item

            function onUndo() {
                fragment.undoDelete()
            }
        }
    }
}
