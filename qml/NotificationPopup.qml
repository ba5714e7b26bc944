// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.2
import "theme"

// The notification card in the corner of the desktop nearest to the tray icon, beside the open
// window. It never takes the focus: the user keeps
// typing in their own application while it shows.
ShadowedWindow {
    id: notificationWnd

    property alias message: messageItem.text
    property alias actionText: actionButton.text
    // Above the message: the application's name, or for an error what failed.
    property string heading: "Corvala"
    // "success", "information" (neutral: nothing failed) or "error".
    property string kind: "success"
    readonly property bool error: kind === "error"
    // The link the card is about, on a line of its own below the message; none: no line.
    property string link: ""
    // Whether a click anywhere on the card runs the action, or only the button does.
    property bool cardClickable: true
    // The card's accent runs from the first colour to the second; white text reads on both.
    readonly property color accentStart: error ? Theme.cardErrorStart : kind === "information" ? Theme.cardInformationStart : Theme.cardSuccessStart
    readonly property color accentEnd: error ? Theme.cardErrorEnd : kind === "information" ? Theme.cardInformationEnd : Theme.cardSuccessEnd
    // While the pointer rests on the card, it stays. A hidden card gets no leave event, so the
    // state is dropped as it hides; one shown under the resting pointer is told by the window
    // system, which sends the enter event as it maps the card.
    readonly property bool hovered: visible && pointerInside
    property bool pointerInside: false

    signal actionClicked
    signal closeClicked

    // Hidden, not closed: closing destroys the native window, which every card then made anew.
    function close() {
        notificationWnd.hide()
    }

    function open(message, actionText) {
        notificationWnd.message = message
        notificationWnd.actionText = actionText
        fitToContent()
        place()
        showNormal()
        keepClear()
    }

    function place() {
        var position = windowPlacement.cardPosition(notificationWnd, Theme.cardMargin)
        notificationWnd.x = position.x
        notificationWnd.y = position.y
    }

    // The card never lies over the open window: it goes beside it, or closes where there is no room.
    function keepClear() {
        if (!visible)
            return
        place()
        if (windowPlacement.coversMainWindow(notificationWnd)) {
            close()
            closeClicked()
        }
    }

    onVisibleChanged: {
        if (!visible)
            pointerInside = false
    }

    radius: translucent ? 5 : 0
    cropContent: false
    backgroundColor: Qt.rgba(1, 1, 1, 0.9)
    // A window of its own, loaded at the first card: the main window may never have been opened.
    objectName: "notification"
    shadowEnabled: Qt.platform.os !== "osx" && shadowAllowed
    shadowColor: Qt.rgba(0, 0, 0, 0.3)
    shadowBlurRadius: 10
    shadowVerticalOffset: 3
    shadowHorizontalOffset: 0
    // On X11 a popup maps as an override-redirect window, which window managers leave out of their
    // stacking: there the stays-on-top hint changes nothing, but Qt writes it at every show and
    // reads it back from the server.
    // A tool window the window manager is told to leave alone, not a popup, as the row menus: Qt's
    // accessibility leaves popups out of the application's windows, and a screen reader would
    // never learn of the card.
    flags: recommendedFlags | Qt.Tool | Qt.BypassWindowManagerHint | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus | (Qt.platform.pluginName === "xcb" ? 0 : Qt.WindowStaysOnTopHint)
    content: wndContent

    Connections {
        target: windowPlacement

        function onMainWindowPlaced() {
            notificationWnd.keepClear()
        }
    }

    Item {
        id: wndContent
        objectName: "wndContent"

        // A screen reader says the card as it shows: its heading, then its words and link. The
        // alert shows and hides with the card, which is what a screen reader hears of it.
        visible: notificationWnd.visible
        Accessible.role: Accessible.AlertMessage
        Accessible.name: notificationWnd.heading
        Accessible.description: notificationWnd.link.length > 0 ? notificationWnd.message + " " + notificationWnd.link : notificationWnd.message

        implicitWidth: 328
        HoverHandler {
            id: hover

            onHoveredChanged: notificationWnd.pointerInside = hovered
            // The handler may still hold the state of before the card hid: any move over the
            // shown card says where the pointer is. A hidden card's handler still sees its point
            // reset, which says nothing.
            onPointChanged: {
                if (hovered && notificationWnd.visible)
                    notificationWnd.pointerInside = true
            }
        }

        implicitHeight: Math.ceil(title.anchors.topMargin + title.height + messageItem.anchors.topMargin + messageItem.height + (linkItem.visible ? linkItem.height : 0) + actionButton.anchors.topMargin + (actionButton.visible ? actionButton.height + 23 : 0))

        // Rounded by itself, so the card needs no mask effect, which compiles shaders at its first
        // show. The gradient runs across the card: it ran from a third to two thirds of its
        // height, turned by less than five degrees. The rounded ends are plain colours, a
        // gradient's change over a radius being less than a colour step: the software renderer
        // smooths the curve of a plain rounded rectangle, not of one with a gradient.
        Item {
            id: backgroundGradient

            function colorAt(x) {
                var k = Math.max(0, Math.min(1, x / width))
                var from = notificationWnd.accentStart
                var to = notificationWnd.accentEnd
                return Qt.rgba(from.r + k * (to.r - from.r), from.g + k * (to.g - from.g), from.b + k * (to.b - from.b), 1)
            }

            anchors.fill: parent

            Item {
                width: notificationWnd.radius
                height: parent.height
                clip: true

                Rectangle {
                    width: 2 * notificationWnd.radius
                    height: parent.height
                    radius: notificationWnd.radius
                    color: backgroundGradient.colorAt(notificationWnd.radius / 2)
                }
            }

            Rectangle {
                x: notificationWnd.radius
                width: parent.width - 2 * notificationWnd.radius
                height: parent.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0
                        color: backgroundGradient.colorAt(notificationWnd.radius)
                    }

                    GradientStop {
                        position: 1
                        color: backgroundGradient.colorAt(backgroundGradient.width - notificationWnd.radius)
                    }
                }
            }

            Item {
                x: parent.width - width
                width: notificationWnd.radius
                height: parent.height
                clip: true

                Rectangle {
                    x: -notificationWnd.radius
                    width: 2 * notificationWnd.radius
                    height: parent.height
                    radius: notificationWnd.radius
                    color: backgroundGradient.colorAt(backgroundGradient.width - notificationWnd.radius / 2)
                }
            }
        }

        // A card with an action runs it wherever it is clicked; the buttons lie above.
        MouseArea {
            objectName: "cardArea"

            anchors.fill: parent
            enabled: actionButton.visible && notificationWnd.cardClickable
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                notificationWnd.actionClicked()
                notificationWnd.close()
            }
        }

        Image {
            id: logo

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.top: parent.top
            anchors.topMargin: 16
            width: 32
            height: 32
            source: "qrc:/icon/logo-notification.png"
            smooth: false
        }

        Text {
            id: title

            objectName: "title"
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            anchors.left: logo.right
            anchors.leftMargin: 16
            anchors.top: parent.top
            anchors.topMargin: 16
            width: Math.min(Math.ceil(implicitWidth), parent.width - x - 30)
            text: notificationWnd.heading
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Text {
            id: messageItem

            objectName: "messageItem"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.left: title.left
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.top: title.bottom
            anchors.topMargin: 5
            color: "#ffffff"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.letterSpacing: 0.2
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            // Notification texts carry what replies and errors said: never markup, never fetched
            // images, and a few lines at most.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }

        // A link is one line, cut in its middle: its host and its end tell which it is.
        Text {
            id: linkItem

            objectName: "linkItem"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.left: messageItem.left
            anchors.right: messageItem.right
            anchors.top: messageItem.bottom
            visible: text.length > 0
            text: notificationWnd.link
            color: "#ffffff"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.letterSpacing: 0.2
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }

        ImageButton {
            id: closeBtn

            objectName: "closeBtn"
            toolTip: qsTr("Close")
            anchors.top: parent.top
            anchors.topMargin: 3
            anchors.right: parent.right
            anchors.rightMargin: 3
            image: "qrc:/icon/i-cross.png"
            imageWidth: 24
            imageHeight: 24
            radius: 3
            backgroundColor: hovered ? Qt.rgba(0, 0, 0, 0.1) : "transparent"
            onClicked: {
                notificationWnd.close()
                notificationWnd.closeClicked()
            }
        }

        NotificationButton {
            id: actionButton

            objectName: "actionButton"
            anchors.top: linkItem.visible ? linkItem.bottom : messageItem.bottom
            anchors.topMargin: 16
            anchors.left: messageItem.left
            visible: text.length > 0
            color: notificationWnd.accentStart
            onClicked: {
                notificationWnd.actionClicked()
                notificationWnd.close()
            }
        }
    }
}
