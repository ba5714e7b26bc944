import QtQuick 2.12
import net.corvala 1.0

// The patterns screen: add button or editor above the list of patterns.
Item {
    id: fragment

    readonly property bool editing: actionBar.isEditorVisible

    function cancelEditing() {
        actionBar.closeEditor()
        patternsList.focusRows()
    }

    ActionBar {
        id: actionBar

        objectName: "actionBar"
        height: dp_50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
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
        anchors.topMargin: dp_10
        patterns: Settings.patternStrings
        enabled: !actionBar.isEditorVisible && Settings.linkHammerEnabled
        onEditPattern: actionBar.openForEdit(pattern)
        onDeletePattern: Settings.removePattern(pattern)
    }
}
