// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import "../theme"

// A line at the foot of the window that says what an action could not do, for a few seconds.
Rectangle {
    id: notice

    property alias text: noticeText.text

    function show(message) {
        noticeText.text = message
        hideTimer.restart()
    }

    visible: noticeText.text.length > 0
    height: visible ? noticeText.height + 2 * Theme.bannerPadding : 0
    color: Theme.noticeColor

    Text {
        id: noticeText

        objectName: "noticeText"
        x: Theme.bannerPadding
        y: Theme.bannerPadding
        width: parent.width - 2 * Theme.bannerPadding
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.noticeTextColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bannerFontSize
    }

    Timer {
        id: hideTimer

        interval: Theme.noticeDuration
        onTriggered: noticeText.text = ""
    }
}
