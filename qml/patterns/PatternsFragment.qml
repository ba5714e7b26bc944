import QtQuick 2.12
import net.corvala 1.0
import "../components"

// The patterns screen: add button or editor above the list of patterns.
Item {
    id: fragment

    readonly property bool editing: actionBar.isEditorVisible
    // Where the row menus say they are open.
    property MenuHost menuHost: null
    // Whether the window is active: losing or regaining the activation abandons an edit.
    property bool windowActive: true

    function cancelEditing() {
        actionBar.closeEditor()
        patternsList.focusRows()
    }

    objectName: "patternsFragment"

    ActionBar {
        id: actionBar

        objectName: "actionBar"
        height: 50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        windowActive: fragment.windowActive
        onAddPattern: Settings.addPattern(pattern)
        onReplacePattern: Settings.replacePattern(prev, pattern)
    }

    PatternsList {
        id: patternsList

        objectName: "patternsList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: actionBar.bottom
        anchors.topMargin: 10
        patterns: Settings.patternStrings
        menuHost: fragment.menuHost
        enabled: !actionBar.isEditorVisible && Settings.linkHammerEnabled
        onEditPattern: actionBar.openForEdit(pattern)
        onDeletePattern: Settings.removePattern(pattern)
    }
}
