// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "../service" as Service
import "../theme"

// Cleaning of copied links: the switch, the user's own parameter names, and cleaning the links
// that are not shortened.
Column {
    id: cleaning

    spacing: 12

    SettingsCheckBox {
        objectName: "cleanLinks"
        anchors.left: parent.left
        anchors.right: parent.right
        text: qsTr("Remove tracking from links")
        checked: Settings.cleanLinksEnabled
        onToggled: Settings.cleanLinksEnabled = checked
    }

    Service.ServiceField {
        id: extraNames

        objectName: "cleanExtraParameters"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        visible: Settings.cleanLinksEnabled
        caption: qsTr("Also remove these parameters")
        placeholderText: qsTr("e.g. ref, mkt_*")
        note: qsTr("Names separated by commas; a name ending in * removes every name it starts.")
        value: Settings.cleanExtraParameters
        onEdited: Settings.cleanExtraParameters = text
    }

    SettingsCheckBox {
        objectName: "cleanUnshortened"
        anchors.left: parent.left
        anchors.right: parent.right
        enabled: Settings.cleanLinksEnabled
        text: qsTr("Also clean links that are not shortened")
        checked: Settings.cleanUnshortenedEnabled
        onToggled: Settings.cleanUnshortenedEnabled = checked
    }
}
