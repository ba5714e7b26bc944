// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "../theme"

// Cancel button, address field and save button of the pattern editor.
Item {
    id: editor

    property string original: ""
    // Enter was pressed on an empty field: it says what to type.
    property bool emptyRefused: false
    property alias text: input.text
    // Why the text cannot be a pattern, or "" when it can (or when nothing is typed yet).
    readonly property string problem: problemOf(input.text)
    readonly property bool acceptable: input.text.length > 0 && problem.length === 0
    // The services set up ({id, summary, isDefault}); the editor offers a choice when there are several.
    readonly property var services: typeof serviceSetup !== "undefined" && serviceSetup ? serviceSetup.configured : []
    readonly property bool choosesService: services.length > 1
    // The id of the service the pattern names; "" for the default.
    property string service: ""
    readonly property string serviceShown: {
        for (var i = 0; i < services.length; ++i) {
            if (services[i].id === service)
                return services[i].summary
        }
        return qsTr("default service")
    }

    signal accepted(var pattern, var prev)
    signal cancelled

    function reset() {
        text = ""
        original = ""
        emptyRefused = false
        service = ""
    }

    function accept() {
        if (editor.acceptable) {
            var pattern = input.text
            var chosen = editor.service
            var naming = editor.choosesService
            editor.accepted(pattern, editor.original)
            if (naming)
                Settings.setPatternService(pattern, chosen)
        } else if (input.text.length === 0) {
            emptyRefused = true
        }
    }

    // The default, then each other service, then the default again.
    function nextService() {
        var index = -1
        for (var i = 0; i < services.length; ++i) {
            if (services[i].id === service)
                index = i
        }
        var next = index + 1
        while (next < services.length && services[next].isDefault)
            ++next
        service = next < services.length ? services[next].id : ""
    }

    onOriginalChanged: service = original.length > 0 ? Settings.patternService(original) : ""

    // What is typed stays as typed: a pattern is an optional scheme, a host of labels (any
    // characters but dots and separators, so hyphens, "*" and other scripts), an optional port,
    // then anything after "/", "?" or "#".
    function problemOf(typed) {
        // "!" first makes an exclusion of the pattern after it.
        var text = typed.charAt(0) === "!" ? typed.slice(1) : typed
        if (typed.length === 0)
            return editor.emptyRefused ? qsTr("Type a site such as example.com") : ""
        if (text.length === 0)
            return qsTr("Type the site to exclude after the !")
        if (typed.length > Settings.patternMaxLength)
            return qsTr("A pattern has at most %1 characters").arg(Settings.patternMaxLength)
        if (/\s/.test(text))
            return qsTr("An address has no spaces")
        var parts = /^(\w+:\/\/)?([^\/?#]*)/.exec(text)
        var host = parts[2]
        var colon = host.indexOf(":")
        var name = colon < 0 ? host : host.slice(0, colon)
        if (!/^[^.:@\\]+(\.[^.:@\\]+)*$/.test(name))
            return qsTr("Type a site such as example.com")
        if (colon >= 0 && !/^\d+$/.test(host.slice(colon + 1)))
            return qsTr("The port must be a number")
        if (host === "*" && parts[0].length === text.length)
            return qsTr("A lone * would match every site")
        if (typed !== editor.original && Settings.patternStrings.indexOf(typed) >= 0)
            return qsTr("This site is already in the list")
        return ""
    }

    CancelButton {
        id: cancelButton

        objectName: "cancelButton"
        toolTip: qsTr("Cancel")
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        onClicked: {
            editor.reset()
            editor.cancelled()
        }
    }

    // A plain text input with its own placeholder: a control module's text field would load that
    // module and its style at the first open of the window.
    TextInput {
        id: input

        property string placeholderText: qsTr("Address")
        property color placeholderTextColor: "#56627a"

        objectName: "input"
        Accessible.role: Accessible.EditableText
        Accessible.name: input.placeholderText
        Accessible.description: editor.problem
        Accessible.editable: true
        Accessible.focusable: true
        anchors.left: cancelButton.right
        anchors.leftMargin: 5
        anchors.right: saveButton.left
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        padding: 6
        leftPadding: 10
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        focus: true
        activeFocusOnTab: true
        activeFocusOnPress: true
        selectByMouse: true
        selectionColor: "#0066ff"
        selectedTextColor: "#ffffff"
        echoMode: TextInput.Normal
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: "#575765"
        // One more than a pattern may have, so a paste that is too long is refused, not cut.
        maximumLength: Settings.patternMaxLength + 1
        onVisibleChanged: {
            if (visible)
                input.forceActiveFocus()
        }
        onAccepted: editor.accept()
        onTextChanged: editor.emptyRefused = false

        Text {
            objectName: "placeholder"
            x: input.leftPadding
            y: input.topPadding
            width: input.width - input.leftPadding - input.rightPadding
            height: input.height - input.topPadding - input.bottomPadding
            visible: input.length === 0 && input.preeditText.length === 0
            text: input.placeholderText
            font: input.font
            color: input.placeholderTextColor
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Text {
        id: problemText

        objectName: "problemText"
        // Said as it appears or changes, not only when read from the field.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        anchors.left: input.left
        anchors.leftMargin: input.leftPadding
        anchors.right: editor.choosesService ? serviceChoice.left : saveButton.right
        anchors.rightMargin: editor.choosesService ? 6 : 0
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1
        readonly property bool excludes: editor.problem.length === 0 && input.text.charAt(0) === "!"
        visible: text.length > 0
        // A problem, or what an exclusion does.
        text: excludes ? qsTr("Links matching this are never shortened") : editor.problem
        elide: Text.ElideRight
        color: excludes ? Theme.hintText : Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    // Which service shortens the pattern's links; a click chooses the next one.
    Text {
        id: serviceChoice

        objectName: "serviceChoice"
        anchors.right: saveButton.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1
        width: Math.min(implicitWidth, editor.width / 2)
        visible: editor.choosesService && input.text.charAt(0) !== "!"
        activeFocusOnTab: visible
        text: qsTr("via %1").arg(editor.serviceShown)
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.underline: activeFocus || serviceMouse.containsMouse
        color: Theme.labelText
        Keys.onSpacePressed: editor.nextService()
        Keys.onReturnPressed: editor.nextService()
        Keys.onEnterPressed: editor.nextService()

        MouseArea {
            id: serviceMouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: editor.nextService()
        }
    }

    SaveButton {
        id: saveButton

        objectName: "saveButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: editor.original.length === 0 ? qsTr("Add") : qsTr("Save")
        enabled: editor.acceptable
        onClicked: editor.accept()
    }
}
