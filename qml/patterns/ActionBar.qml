// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import ".." as Base
import "../components"
import "../theme"

// "Add website" button, or the editor while a pattern is being added or edited.
Base.ActionBar {
    id: bar

    property bool isEditorVisible: false
    // Whether the window is active: losing or regaining the activation abandons the edit.
    property bool windowActive: true

    signal addPattern(var pattern)
    signal replacePattern(var pattern, var prev)
    signal cancelled

    // The editor is made at the first edit, and its document read then: the window opens without it.
    function editor() {
        editorLoader.active = true
        return editorLoader.item
    }

    function openForNew() {
        editor().reset()
        isEditorVisible = true
    }

    function openForEdit(pattern) {
        var opened = editor()
        opened.reset()
        opened.original = pattern
        opened.text = pattern
        isEditorVisible = true
    }

    onWindowActiveChanged: {
        if (editorLoader.item)
            editorLoader.item.cancelled()
    }

    function closeEditor() {
        isEditorVisible = false
    }

    function focusAddButton() {
        addButtonNormal.forceActiveFocus()
    }

    onIsEditorVisibleChanged: {
        if (isEditorVisible)
            inputFocusScope.forceActiveFocus()
    }

    Item {
        id: addButtonNormal

        objectName: "addButtonNormal"
        anchors.fill: parent
        visible: !bar.isEditorVisible
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add website")
        Accessible.focusable: true
        Accessible.onPressAction: bar.openForNew()
        Keys.onReturnPressed: bar.openForNew()
        Keys.onEnterPressed: bar.openForNew()
        Keys.onSpacePressed: bar.openForNew()

        FocusRing {
            anchors.margins: 4
            visible: addButtonNormal.activeFocus
        }

        Image {
            id: addIcon

            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/icon/i-add.png"
            smooth: false
        }

        Text {
            anchors.left: addIcon.right
            anchors.leftMargin: 11
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Add website")
            color: "#3c83ff"
            font.family: Theme.fontFamily
            font.weight: Font.Bold
            font.pixelSize: 15
            font.letterSpacing: 0.4
            font.capitalization: Font.AllUppercase
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.openForNew()
        }
    }

    FocusScope {
        id: inputFocusScope

        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        Loader {
            id: editorLoader

            anchors.fill: parent
            focus: true
            active: false
            source: "ActionBarUrlEditor.qml"
            onLoaded: {
                item.objectName = "editor"
                item.focus = true
                item.visible = Qt.binding(function () {
                    return bar.isEditorVisible
                })
            }
        }

        Connections {
            target: editorLoader.item

            function onAccepted(pattern, prev) {
                bar.closeEditor()
                if (prev.length === 0)
                    bar.addPattern(pattern)
                else
                    bar.replacePattern(pattern, prev)
            }

            // Sent also when the window's activation changes with no edit open: only an edit
            // that was open is cancelled.
            function onCancelled() {
                var wasOpen = bar.isEditorVisible
                bar.closeEditor()
                if (wasOpen)
                    bar.cancelled()
            }
        }
    }
}
