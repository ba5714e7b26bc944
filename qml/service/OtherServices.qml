// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// The services set up besides the one in use, which patterns may name: each can become the one in
// use or be removed; "Add another service" keeps the one in use and sets up a new one in its place.
Column {
    id: others

    property var setup

    spacing: 8

    Text {
        width: parent.width
        text: others.setup.configured.length > 1 ? qsTr("Also set up, for patterns that name them:")
                                                 : qsTr("Patterns can use other services: add one to set it up.")
        wrapMode: Text.WordWrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.labelText
    }

    Repeater {
        model: others.setup.configured.filter(function (service) {
            return !service.isDefault
        })

        delegate: Item {
            width: others.width
            height: Math.max(summary.implicitHeight, useButton.height)

            Text {
                id: summary

                anchors.left: parent.left
                anchors.right: useButton.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.summary
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.fieldText
            }

            ServiceButton {
                id: useButton

                objectName: "useService"
                anchors.right: removeButton.left
                anchors.rightMargin: 6
                text: qsTr("Use")
                visible: !others.setup.kindPinned
                onClicked: others.setup.makeDefault(modelData.id)
            }

            ServiceButton {
                id: removeButton

                objectName: "removeService"
                anchors.right: parent.right
                text: qsTr("Remove")
                onClicked: others.setup.removeService(modelData.id)
            }
        }
    }

    ServiceButton {
        objectName: "addService"
        visible: !others.setup.kindPinned
        text: qsTr("Add another service")
        onClicked: others.setup.addService()
    }
}
