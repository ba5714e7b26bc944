// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// One line under the key field: where the chosen service makes its key or token, with a link to
// that page (on the user's own server where the page lives there).
Text {
    id: hint

    // The service's kind and the server's address as the screen shows them.
    property string kind: ""
    property string server: ""
    readonly property string serverBase: server.replace(/\/+$/, "")
    readonly property var place: hintFor(kind)

    function hintFor(kind) {
        switch (kind) {
        case "bitly":
        case "bitly-v3":
            return { text: qsTr("Make a token in Bitly's settings, under API"), url: "https://app.bitly.com/settings/api/" }
        case "shlink":
            return { text: qsTr("Make a key on your server with shlink api-key:generate"), url: "https://shlink.io/documentation/api-docs/authentication/" }
        case "yourls":
            return { text: qsTr("Find the signature token in your admin area, under Tools"), url: serverBase.length > 0 ? serverBase + "/admin/tools.php" : "" }
        case "kutt":
            return { text: qsTr("Make a key in Kutt's settings"), url: (serverBase.length > 0 ? serverBase : "https://kutt.it") + "/settings" }
        }
        return { text: "", url: "" }
    }

    objectName: "keyHint"
    visible: text.length > 0
    text: place.text
    color: place.url.length > 0 ? Theme.linkColor : Theme.quotaTextColor
    font.family: Theme.fontFamily
    font.pixelSize: Theme.quotaFontSize
    font.underline: place.url.length > 0
    wrapMode: Text.WordWrap

    MouseArea {
        anchors.fill: parent
        enabled: hint.place.url.length > 0
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: Qt.openUrlExternally(hint.place.url)
    }
}
