// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.2
import "../theme"

// A caption above a text field, with lines under it for a problem, a note, or the words that the
// system administrator set the value. A pinned field is read-only and left out of the Tab order.
Column {
    id: field

    property alias caption: captionItem.text
    // The stored value. It is copied into the field only when it changes, so a change elsewhere
    // (a key arriving from the keyring) never wipes what is being typed here.
    property string value
    readonly property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias input: input
    property bool pinned: false
    // A masked field shows dots unless revealed; its show/hide button is part of the field.
    property bool masked: false
    property bool revealed: false
    property string problem: ""
    property string note: ""
    // What a screen reader calls the field; its caption unless told otherwise.
    property string accessibleName: caption

    // The user has finished editing: Enter, Return or the focus leaving.
    signal edited

    spacing: 4
    onValueChanged: input.text = value
    Component.onCompleted: input.text = value

    Text {
        id: captionItem

        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: "#384c6f"
    }

    TextField {
        id: input

        // Qt hides the name of a masked field from screen readers; Corvala reads this one instead.
        property string accessibleLabel: field.accessibleName

        objectName: "input"
        Accessible.name: field.accessibleName
        Accessible.description: field.problem.length > 0 ? field.problem : field.note
        width: parent.width
        height: 30
        leftPadding: 8
        rightPadding: revealButton.visible ? revealButton.width + 8 : 8
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        readOnly: field.pinned
        activeFocusOnTab: !field.pinned
        selectByMouse: true
        echoMode: field.masked && !field.revealed ? TextInput.Password : TextInput.Normal
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: "#575765"
        placeholderTextColor: Qt.rgba(87 / 255, 87 / 255, 101 / 255, 0.4)
        onEditingFinished: field.edited()
        // Enter commits the field and goes no further: no other control of the screen takes it.
        Keys.onReturnPressed: {
            field.edited()
            event.accepted = true
        }
        Keys.onEnterPressed: {
            field.edited()
            event.accepted = true
        }

        background: Rectangle {
            radius: 3
            color: field.pinned ? "transparent" : "#ffffff"
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? "#3c83ff" : Qt.rgba(0, 0, 0, 0.11)
        }

        ServiceButton {
            id: revealButton

            objectName: "revealButton"
            anchors.right: parent.right
            anchors.rightMargin: 3
            anchors.verticalCenter: parent.verticalCenter
            visible: field.masked && !field.pinned
            text: field.revealed ? qsTr("Hide") : qsTr("Show")
            onClicked: field.revealed = !field.revealed
        }
    }

    Text {
        objectName: "pinnedNote"
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        visible: field.pinned
        width: parent.width
        text: qsTr("Set by the system administrator")
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: "#384c6f"
        wrapMode: Text.WordWrap
    }

    Text {
        objectName: "problem"
        // Said as it appears or changes, not only when read from the field.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text

        visible: text.length > 0
        width: parent.width
        text: field.problem
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: "#e0474c"
        wrapMode: Text.WordWrap
    }

    Text {
        objectName: "note"
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        visible: text.length > 0
        width: parent.width
        text: field.note
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: "#384c6f"
        wrapMode: Text.WordWrap
    }
}
