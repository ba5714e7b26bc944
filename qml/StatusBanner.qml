// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "theme"

// Above the pattern list: what stands in the way of shortening (no service yet, the switch off
// or paused, the last error until the next success), and the requests left today.
Item {
    id: banner

    // The application's ShorteningStatus; null where none is published.
    property var status: null
    readonly property bool serviceMissing: status !== null && status.serviceMissing
    readonly property bool switchedOff: !Settings.shorteningEnabled
    readonly property string lastError: status !== null ? status.lastError : ""
    // Which message shows, the most pressing first: "service", "off", "error" or "".
    readonly property string shown: serviceMissing ? "service" : switchedOff ? "off" : lastError.length > 0 ? "error" : ""

    signal chooseService

    implicitHeight: column.height

    Column {
        id: column

        width: parent.width

        Rectangle {
            objectName: "statusMessage"
            width: parent.width
            height: visible ? messageRow.height + 2 * Theme.bannerPadding : 0
            visible: banner.shown.length > 0
            color: banner.shown === "error" ? Theme.bannerErrorColor : banner.shown === "off" ? Theme.bannerOffColor : Theme.bannerNoticeColor

            Row {
                id: messageRow

                x: Theme.bannerPadding
                y: Theme.bannerPadding
                width: parent.width - 2 * Theme.bannerPadding
                spacing: Theme.bannerSpacing

                Text {
                    id: messageText

                    objectName: "statusText"
                    width: parent.width - (actionLink.visible ? actionLink.width + parent.spacing : 0)
                    text: banner.shown === "service" ? qsTr("No shortening service yet") : banner.shown === "off" ? (banner.status !== null && banner.status.pausedUntil.length > 0 ? qsTr("Shortening is paused until %1: copied links stay as they are").arg(banner.status.pausedUntil) : qsTr("Shortening is off: copied links stay as they are")) : banner.lastError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: Theme.bannerTextColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bannerFontSize
                }

                Text {
                    id: actionLink

                    objectName: "statusAction"
                    visible: text.length > 0
                    text: banner.shown === "service" ? qsTr("Choose service") : banner.shown === "off" ? qsTr("Turn on") : ""
                    color: Theme.linkColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bannerFontSize
                    font.underline: true

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (banner.shown === "service")
                                banner.chooseService()
                            else
                                Settings.shorteningEnabled = true
                        }
                    }
                }
            }
        }

        Text {
            objectName: "quotaText"
            x: Theme.bannerPadding
            width: parent.width - 2 * Theme.bannerPadding
            height: visible ? implicitHeight + Theme.bannerSpacing : 0
            topPadding: Theme.bannerSpacing / 2
            visible: text.length > 0 && !banner.serviceMissing
            text: banner.status !== null ? banner.status.quotaText : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: banner.status !== null && banner.status.requestsLeft === 0 ? Theme.bannerErrorTextColor : Theme.quotaTextColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.quotaFontSize
        }
    }
}
