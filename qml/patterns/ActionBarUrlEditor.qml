import QtQuick 2.12
import QtQuick.Controls 2.1

// Cancel button, address field and save button of the pattern editor.
Item {
    id: editor

    property string original: ""
    property alias text: input.text

    signal accepted(var pattern, var prev)
    signal cancelled

    function reset() {
        text = ""
        original = ""
    }

    function accept() {
        if (input.acceptableInput)
            editor.accepted(input.text, editor.original)
    }

    CancelButton {
        id: cancelButton

        objectName: "cancelButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        onClicked: {
            editor.reset()
            editor.cancelled()
        }
    }

    TextField {
        id: input

        objectName: "input"
        anchors.left: cancelButton.right
        anchors.leftMargin: dp_5
        anchors.right: saveButton.left
        anchors.rightMargin: dp_22
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        activeFocusOnPress: true
        placeholderText: qsTr("Address")
        background: Item {}
        echoMode: TextInput.Normal
        font.family: robotoRegular.name
        font.pixelSize: dp_15
        color: "#575765"
        opacity: text.length === 0 ? 0.2 : 1
        maximumLength: 2083
        // Scheme, optional "*." wildcard, labels of word characters or "*", then any path after "/".
        validator: RegExpValidator {
            regExp: /^(\w+:\/\/)?(\*\.)?\w+(\.(\w+|\*))*(\/.*)?$/
        }
        onVisibleChanged: {
            if (visible)
                input.forceActiveFocus()
        }
        onAccepted: editor.accept()
    }

    SaveButton {
        id: saveButton

        objectName: "saveButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: editor.original.length === 0 ? qsTr("Add") : qsTr("Save")
        enabled: input.acceptableInput
        onClicked: editor.accept()
    }
}
