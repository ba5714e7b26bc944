// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// Shown instead of the empty list: the arrow points up at the add button.
Item {
    Image {
        id: logoImg

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 65
        width: 46
        height: 46
        source: "qrc:/icon/placeholder-link.png"
        smooth: false
    }

    Image {
        id: arrowImg

        anchors.right: logoImg.left
        anchors.rightMargin: 11
        anchors.top: parent.top
        anchors.topMargin: 9
        width: 40
        height: 70
        source: "qrc:/icon/img-arrow.png"
        smooth: false
    }

    Text {
        objectName: "placeholderText"
        anchors.horizontalCenter: logoImg.horizontalCenter
        anchors.top: logoImg.bottom
        anchors.topMargin: 16
        width: 218
        text: qsTr("Please add the website whose links you want to shorten.")
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 20
        horizontalAlignment: Text.AlignHCenter
        // Opaque and dark enough to read (4.5:1 on the window's background).
        color: "#56627a"
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
