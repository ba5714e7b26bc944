// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../components"
import "../components/FileOutcome.js" as FileOutcome
import "../theme"

// The websites to and from a text file (one a line), and the history to a CSV file.
Column {
    id: rows

    // The application's FileActions; null where none is published.
    property var actions: typeof fileActions !== "undefined" ? fileActions : null

    // What an action did, for the window to say.
    signal notice(string text)

    function run(name) {
        if (!rows.actions)
            return
        var text = ""
        if (name === "importPatterns")
            text = FileOutcome.words(rows.actions.importPatterns(), qsTr("Websites added from %1: %2"))
        else if (name === "exportPatterns")
            text = FileOutcome.words(rows.actions.exportPatterns(), qsTr("Websites saved to %1: %2"))
        else
            text = FileOutcome.words(rows.actions.exportHistory(), qsTr("History saved to %1: %2 links"))
        if (text.length > 0)
            rows.notice(text)
    }

    spacing: Theme.bannerSpacing
    visible: rows.actions !== null

    Text {
        text: qsTr("Files")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.settingsRowFontSize
        color: Theme.settingsTextColor
    }

    Repeater {
        model: [
            { name: "importPatterns", label: qsTr("Import websites…") },
            { name: "exportPatterns", label: qsTr("Export websites…") },
            { name: "exportHistory", label: qsTr("Export history as CSV…") }
        ]

        Text {
            objectName: modelData.name
            text: modelData.label
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: rows.run(modelData.name)
            color: Theme.linkColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bannerFontSize + 1
            font.underline: activeFocus || area.containsMouse
            Keys.onReturnPressed: rows.run(modelData.name)
            Keys.onEnterPressed: rows.run(modelData.name)
            Keys.onSpacePressed: rows.run(modelData.name)

            MouseArea {
                id: area

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: rows.run(modelData.name)
            }
        }
    }
}
