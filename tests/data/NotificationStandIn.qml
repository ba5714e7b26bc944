// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.15
import QtQuick.Window 2.2

// Stands in for the card "notification": it records the calls it receives and can emit its two
// signals the way the real one does.
Window {
    id: popup
    objectName: "notification"

    property var calls: []
    property string message: ""
    property string actionText: ""
    property string heading: ""
    property string kind: "success"
    property string link: ""
    property bool cardClickable: true
    property bool hovered: false

    signal actionClicked()
    signal closeClicked()

    function record(call) {
        calls = calls.concat([call])
    }
    function open(message, actionText) {
        record("open " + message + (link ? " @" + link : "") + "|" + actionText)
        popup.message = message
        popup.actionText = actionText
        visible = true
    }
    function close() {
        record("close")
        visible = false
    }
    // The user's two buttons: the action closes after its signal, the close button before.
    function pressAction() {
        actionClicked()
        visible = false
    }
    function pressClose() {
        visible = false
        closeClicked()
    }
}
