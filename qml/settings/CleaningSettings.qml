// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "../theme"

// Cleaning of copied links: the switch, the user's own parameter names, and cleaning the links
// that are not shortened. Laid out by anchors, so its height is known as soon as its rows' are:
// the list around it scrolls by it.
Item {
    id: cleaning

    implicitHeight: unshortened.y + unshortened.height

    SettingsCheckBox {
        id: cleanLinks

        objectName: "cleanLinks"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        text: qsTr("Remove tracking from links")
        checked: Settings.cleanLinksEnabled
        onToggled: Settings.cleanLinksEnabled = checked
    }

    // The user's own names: a plain text input, as the pattern editor's, so the Settings screen
    // loads no control module. Taken at Enter or when the focus leaves.
    Item {
        id: extraNames

        anchors.top: cleanLinks.bottom
        anchors.topMargin: visible ? 12 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        height: visible ? note.y + note.height : 0
        visible: Settings.cleanLinksEnabled

        Text {
            id: caption

            width: parent.width
            text: qsTr("Also remove these parameters")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.hintFontSize
            color: Theme.labelText
        }

        Rectangle {
            id: frame

            anchors.top: caption.bottom
            anchors.topMargin: 4
            width: parent.width
            height: input.implicitHeight
            radius: 3
            color: Theme.fieldBackground
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? Theme.accent : Theme.fieldBorder

            TextInput {
                id: input

                objectName: "cleanExtraParameters"
                Accessible.role: Accessible.EditableText
                Accessible.name: caption.text
                Accessible.description: note.text
                anchors.left: parent.left
                anchors.right: parent.right
                padding: 6
                clip: true
                activeFocusOnTab: true
                selectByMouse: true
                selectionColor: Theme.selection
                selectedTextColor: Theme.selectedText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fieldFontSize
                color: Theme.fieldText
                text: Settings.cleanExtraParameters
                onEditingFinished: Settings.cleanExtraParameters = text

                Text {
                    x: input.leftPadding
                    y: input.topPadding
                    visible: input.length === 0 && input.preeditText.length === 0
                    text: qsTr("e.g. ref, mkt_*")
                    font: input.font
                    color: Theme.hintText
                }
            }
        }

        Text {
            id: note

            anchors.top: frame.bottom
            anchors.topMargin: 4
            width: parent.width
            text: qsTr("Names separated by commas; a name ending in * removes every name it starts.")
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.hintFontSize
            color: Theme.hintText
        }
    }

    SettingsCheckBox {
        id: unshortened

        objectName: "cleanUnshortened"
        anchors.top: extraNames.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        enabled: Settings.cleanLinksEnabled
        text: qsTr("Also clean links that are not shortened")
        checked: Settings.cleanUnshortenedEnabled
        onToggled: Settings.cleanUnshortenedEnabled = checked
    }
}
