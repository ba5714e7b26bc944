// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0
import "../theme"

// One check box per option, each bound both ways to its setting, and the row that opens the
// Service screen.
Item {
    id: list

    // A build without an update feed has nothing to check.
    property bool canCheckUpdates: updateSourceAvailable
    // A distribution's build has no update check: its package manager updates it.
    property bool offersUpdateCheck: updateCheckBuilt
    // The desktop-wide shortcut: supported, problem; null where the application publishes none.
    property var hotkey: typeof shortenHotkey !== "undefined" ? shortenHotkey : null
    // What the desktop keeps from Corvala's sight; empty where it sees every copy.
    property string clipboardNote: typeof clipboardLimitation !== "undefined" ? clipboardLimitation : ""
    // Whether the desktop's notification centre answers; null where the application publishes none.
    property var desktopNotices: typeof desktopNotifications !== "undefined" ? desktopNotifications : null

    signal openService

    implicitHeight: content.height

    Column {
        id: content

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        spacing: 12

        Item {
            id: serviceRow

            objectName: "serviceRow"
            width: content.width
            height: serviceLabel.height + serviceSummary.height + 2
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: serviceLabel.text
            Accessible.description: serviceSummary.text
            Accessible.focusable: true
            Accessible.onPressAction: list.openService()
            Keys.onReturnPressed: list.openService()
            Keys.onEnterPressed: list.openService()
            Keys.onSpacePressed: list.openService()

            Text {
                id: serviceLabel

                anchors.left: parent.left
                anchors.right: chevron.left
                text: qsTr("Shortening service")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.underline: serviceRow.activeFocus
                color: Qt.rgba(57 / 255, 76 / 255, 109 / 255, 1)
            }

            Text {
                id: serviceSummary

                objectName: "serviceSummary"
                anchors.top: serviceLabel.bottom
                anchors.topMargin: 2
                anchors.left: parent.left
                anchors.right: chevron.left
                text: serviceSetup.summary
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: "#575765"
            }

            Image {
                id: chevron

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                rotation: 180
                source: "qrc:/icon/i-back.png"
                smooth: false
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: list.openService()
            }
        }

        Rectangle {
            id: separator

            width: content.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.11)
        }

        // Where the desktop hides copies made in Wayland applications, it says so above the options.
        Text {
            objectName: "clipboardLimitation"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.left: parent.left
            anchors.right: parent.right
            visible: text.length > 0
            text: list.clipboardNote
            color: "#e2574c"
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        SettingsCheckBox {
            id: startOnLogin

            objectName: "startOnLogin"
            anchors.left: parent.left
            anchors.right: parent.right
            text: qsTr("Start on login")
            checked: Settings.startOnLoginEnabled
            onToggled: Settings.startOnLoginEnabled = checked
        }

        SettingsCheckBox {
            id: showNotifications

            objectName: "showNotifications"
            anchors.left: parent.left
            anchors.right: parent.right
            text: qsTr("Show notifications")
            checked: Settings.notificationsEnabled
            onToggled: Settings.notificationsEnabled = checked
        }

        // Where they show while they are on: the desktop's notification centre, or Corvala's cards.
        Column {
            objectName: "notificationStyle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.noteMargin * 2
            spacing: 6
            enabled: Settings.notificationsEnabled

            SettingsCheckBox {
                objectName: "desktopNotificationStyle"
                anchors.left: parent.left
                anchors.right: parent.right
                text: list.desktopNotices !== null && !list.desktopNotices.available
                      ? qsTr("The desktop's notifications (none answer here: cards show instead)")
                      : qsTr("The desktop's notifications")
                checked: Settings.notificationStyle === "desktop"
                onToggled: {
                    Settings.notificationStyle = "desktop"
                    checked = Qt.binding(function () { return Settings.notificationStyle === "desktop" })
                }
            }

            SettingsCheckBox {
                objectName: "cardNotificationStyle"
                anchors.left: parent.left
                anchors.right: parent.right
                text: qsTr("Corvala's cards")
                checked: Settings.notificationStyle === "cards"
                onToggled: {
                    Settings.notificationStyle = "cards"
                    checked = Qt.binding(function () { return Settings.notificationStyle === "cards" })
                }
            }
        }

        SettingsCheckBox {
            id: updateOnStartup

            objectName: "updateOnStartup"
            anchors.left: parent.left
            anchors.right: parent.right
            text: qsTr("Check for updates on startup")
            visible: offersUpdateCheck
            enabled: canCheckUpdates
            checked: Settings.checkUpdateOnStartup
            onToggled: Settings.checkUpdateOnStartup = checked
        }

        Text {
            objectName: "noUpdateSourceNote"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: updateOnStartup.indicator.width + updateOnStartup.spacing
            width: parent.width - x
            visible: offersUpdateCheck && !canCheckUpdates
            text: qsTr("This build has no update source.")
            color: "#56627a"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }

        // Works where the key can be had (grabbed on X11, asked of the desktop portal in a Wayland
        // session); elsewhere shown, never checked, and the text below says what to do instead.
        SettingsCheckBox {
            id: useShortenHotkey

            objectName: "useShortenHotkey"
            anchors.left: parent.left
            anchors.right: parent.right
            enabled: hotkey !== null && hotkey.supported
            checked: enabled && Settings.shortenHotkeyEnabled
            text: qsTr("Use Ctrl+Alt+V to shorten the link on the clipboard")
            onToggled: Settings.shortenHotkeyEnabled = checked
        }

        Text {
            id: hotkeyProblem

            objectName: "hotkeyProblem"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            visible: text.length > 0
            text: hotkey !== null ? hotkey.problem : ""
            color: "#e2574c"
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        // Said as what it does; the setting stored keeps its negative sense.
        SettingsCheckBox {
            id: subdomainsMatch

            objectName: "subdomainsMatch"
            anchors.left: parent.left
            anchors.right: parent.right
            text: qsTr("Also shorten links on subdomains")
            checked: !Settings.subdomainsDisabled
            onToggled: Settings.subdomainsDisabled = !checked
        }

        CleaningSettings {
            objectName: "cleaningSettings"
            height: implicitHeight
            anchors.left: parent.left
            anchors.right: parent.right
        }

    }
}
