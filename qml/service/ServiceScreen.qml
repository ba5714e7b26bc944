// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.2
import "../components"
import "../theme"
import ".." as Base

// The Service screen: which shortening service, its server, key and domain, and a test. A
// committed field takes effect at once; what the deployment pins is shown read-only.
Item {
    id: fragment

    // The set-up object; the application publishes it as "serviceSetup".
    property var setup: serviceSetup
    readonly property var services: setup.services
    readonly property int kindIndex: indexOfKind(setup.kind)
    readonly property var current: kindIndex >= 0 ? services[kindIndex] : ({
            "selfHosted": false,
            "needsKey": true,
            "hasDomain": setup.kind.indexOf("bitly") === 0
        })

    signal back

    function indexOfKind(kind) {
        for (var i = 0; i < services.length; ++i) {
            if (services[i].kind === kind)
                return i
        }
        return -1
    }

    // What a field shows is in use: a text not yet committed (the pointer went to Back or Test,
    // which take no focus) is committed before the screen goes or the test runs.
    function commitFields() {
        for (var field of [serverField, keyField, domainField]) {
            if (field.visible && !field.pinned && field.text !== field.value)
                field.edited()
        }
    }

    function runTest() {
        commitFields()
        fragment.setup.test(fragment.setup.kind, serverField.text, domainField.text, keyField.text)
    }

    function opened() {
        keyField.revealed = false
        if (!setup.kindPinned)
            kindBox.forceActiveFocus()
    }

    objectName: "serviceScreen"
    onVisibleChanged: {
        if (visible)
            opened()
    }
    // The window creates its screens as it opens, this one perhaps already shown.
    Component.onCompleted: {
        if (visible)
            opened()
    }

    Base.BackBar {
        id: actionBar

        objectName: "serviceActionBar"
        title: qsTr("Service")
        height: 50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onBack: {
            fragment.commitFields()
            fragment.back()
        }
    }

    Flickable {
        id: flickable

        // The test's result stays in sight while the column settles (it follows a changed height
        // only at its next layout pass), until the user scrolls or moves to a field.
        property Item kept: null

        function keepInSight(item) {
            kept = item
            Qt.callLater(showKept)
        }

        function showKept() {
            if (kept && kept.visible)
                ensureVisible(kept)
        }

        function showField(item) {
            kept = null
            ensureVisible(item)
        }

        // In the content item's coordinates: the column stands 12 below its top.
        function ensureVisible(item) {
            var y = item.mapToItem(contentItem, 0, 0).y
            if (y < contentY)
                contentY = y
            else if (y + item.height > contentY + height)
                contentY = Math.min(y + item.height - height, contentHeight - height)
        }

        objectName: "serviceScroller"
        anchors.top: actionBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.height + 2 * 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        onContentHeightChanged: {
            if (kept)
                Qt.callLater(showKept)
        }
        onMovementStarted: kept = null

        Column {
            id: content

            y: 12
            x: 24
            width: flickable.width - 2 * 24
            spacing: 10

            Column {
                width: parent.width
                spacing: 4

                Text {
                    text: qsTr("Service")
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: "#384c6f"
                }

                ComboBox {
                    id: kindBox

                    objectName: "kindBox"
                    Accessible.name: qsTr("Service")
                    Accessible.description: displayText
                    Accessible.onPressAction: popup.open()
                    width: parent.width
                    height: 30
                    model: fragment.services
                    textRole: "name"
                    currentIndex: fragment.kindIndex
                    displayText: fragment.setup.serviceName(fragment.setup.kind)
                    enabled: !fragment.setup.kindPinned
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    onActivated: fragment.setup.kind = fragment.services[index].kind
                    onActiveFocusChanged: {
                        if (activeFocus)
                            flickable.showField(kindBox)
                    }
                    Keys.onReturnPressed: popup.open()
                    Keys.onEnterPressed: popup.open()

                    // The style's entry, which a screen reader can also choose.
                    delegate: ItemDelegate {
                        width: kindBox.width
                        text: modelData.name
                        font: kindBox.font
                        highlighted: kindBox.highlightedIndex === index
                        Accessible.onPressAction: {
                            kindBox.popup.close()
                            kindBox.activated(index)
                        }
                    }

                    background: Rectangle {
                        radius: 3
                        color: kindBox.enabled ? "#ffffff" : "transparent"
                        border.width: kindBox.activeFocus ? 2 : 1
                        border.color: kindBox.activeFocus ? "#3c83ff" : Qt.rgba(0, 0, 0, 0.11)
                    }

                    contentItem: Text {
                        leftPadding: 8
                        text: kindBox.displayText
                        font: kindBox.font
                        color: "#575765"
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Text {
                    objectName: "kindPinnedNote"
                Accessible.role: Accessible.StaticText
                Accessible.name: text

                    visible: fragment.setup.kindPinned
                    text: qsTr("Set by the system administrator")
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: "#384c6f"
                }
            }

            // A public service that runs on more than one server (is.gd and v.gd) offers the choice.
            Column {
                objectName: "hostChoice"
                width: parent.width
                spacing: 4
                visible: hostBox.count > 1

                Text {
                    text: qsTr("Server")
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: "#384c6f"
                }

                ComboBox {
                    id: hostBox

                    readonly property var hosts: fragment.current.hosts || []

                    function indexOfUrl(url) {
                        for (var i = 0; i < hosts.length; ++i) {
                            if (hosts[i].url === url)
                                return i
                        }
                        return url.length === 0 ? 0 : -1
                    }

                    objectName: "hostBox"
                    Accessible.name: qsTr("Server")
                    Accessible.description: displayText
                    Accessible.onPressAction: popup.open()
                    width: parent.width
                    height: 30
                    model: hosts
                    textRole: "name"
                    currentIndex: indexOfUrl(fragment.setup.url)
                    // An address of its own (a deployment's mirror) is named as it is.
                    displayText: currentIndex >= 0 && currentIndex < hosts.length ? hosts[currentIndex].name : fragment.setup.url
                    enabled: !fragment.setup.urlPinned
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    onActivated: fragment.setup.url = hosts[index].url
                    onActiveFocusChanged: {
                        if (activeFocus)
                            flickable.showField(hostBox)
                    }
                    Keys.onReturnPressed: popup.open()
                    Keys.onEnterPressed: popup.open()

                    // The style's entry, which a screen reader can also choose.
                    delegate: ItemDelegate {
                        width: hostBox.width
                        text: modelData.name
                        font: hostBox.font
                        highlighted: hostBox.highlightedIndex === index
                        Accessible.onPressAction: {
                            hostBox.popup.close()
                            hostBox.activated(index)
                        }
                    }

                    background: Rectangle {
                        radius: 3
                        color: hostBox.enabled ? "#ffffff" : "transparent"
                        border.width: hostBox.activeFocus ? 2 : 1
                        border.color: hostBox.activeFocus ? "#3c83ff" : Qt.rgba(0, 0, 0, 0.11)
                    }

                    contentItem: Text {
                        leftPadding: 8
                        text: hostBox.displayText
                        font: hostBox.font
                        color: "#575765"
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            ServiceField {
                id: serverField

                // What the last test said was about the values before.
                input.onTextEdited: fragment.setup.fieldChanged()

                objectName: "serverField"
                width: parent.width
                visible: fragment.current.selfHosted
                caption: qsTr("Server")
                accessibleName: qsTr("Server address")
                placeholderText: "https://s.example.org"
                value: fragment.setup.url
                pinned: fragment.setup.urlPinned
                problem: text.length > 0 && !pinned ? fragment.setup.checkServerUrl(text) : ""
                input.onActiveFocusChanged: {
                    if (input.activeFocus)
                        flickable.showField(serverField)
                }
                onEdited: {
                    if (fragment.setup.checkServerUrl(text).length === 0)
                        fragment.setup.url = text
                }
            }

            ServiceField {
                id: keyField

                // What the last test said was about the values before.
                input.onTextEdited: fragment.setup.fieldChanged()

                objectName: "keyField"
                width: parent.width
                visible: fragment.current.needsKey
                caption: qsTr("API key or token")
                accessibleName: qsTr("API key")
                masked: true
                value: fragment.setup.key
                pinned: fragment.setup.keyPinned
                placeholderText: pinned ? "••••••••" : ""
                note: !pinned && !fragment.setup.keyringAvailable ? qsTr("No keyring is available: the key is kept until Corvala quits") : ""
                input.onActiveFocusChanged: {
                    if (input.activeFocus)
                        flickable.showField(keyField)
                }
                onEdited: fragment.setup.key = text
            }

            KeyHint {
                width: parent.width
                visible: keyField.visible && !keyField.pinned && text.length > 0
                kind: fragment.setup.kind
                server: serverField.text
            }

            ServiceField {
                id: domainField

                // What the last test said was about the values before.
                input.onTextEdited: fragment.setup.fieldChanged()

                objectName: "domainField"
                width: parent.width
                visible: fragment.current.hasDomain
                caption: qsTr("Custom domain (optional)")
                accessibleName: qsTr("Custom domain")
                placeholderText: "bit.ly"
                value: fragment.setup.domain
                pinned: fragment.setup.domainPinned
                input.onActiveFocusChanged: {
                    if (input.activeFocus)
                        flickable.showField(domainField)
                }
                onEdited: fragment.setup.domain = text
            }

            ServiceButton {
                id: testButton

                objectName: "testButton"
                text: qsTr("Test")
                Accessible.description: testResult.text
                enabled: !fragment.setup.testing
                onClicked: fragment.runTest()
                // It gets the focus back when a test ends: the result it brought stays in sight.
                onActiveFocusChanged: {
                    if (activeFocus)
                        flickable.ensureVisible(testButton)
                }
            }

            TextEdit {
                id: testResult

                objectName: "testResult"
                // Said as it changes: the result of a test shows away from the focus.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                width: parent.width
                visible: text.length > 0
                readOnly: true
                selectByMouse: true
                activeFocusOnPress: false
                text: fragment.setup.testing ? qsTr("Testing…") : fragment.setup.testResult
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: fragment.setup.testing || fragment.setup.testSucceeded ? "#384c6f" : "#e0474c"
                wrapMode: TextEdit.Wrap
                // Brought into sight once laid out: at the change of the text its height and the
                // content's are still those of the text before.
                onTextChanged: flickable.keepInSight(testResult)
                onHeightChanged: {
                    if (visible)
                        flickable.keepInSight(testResult)
                }
            }

            OtherServices {
                objectName: "otherServices"
                width: parent.width
                setup: fragment.setup
            }
        }
    }

    ScrollIndicator {
        objectName: "serviceScrollIndicator"
        view: flickable
    }
}
