// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import net.corvala 1.0

// The header: gradient, logo, the main on/off switch, and the handle for dragging the window.
Item {
    id: panel

    // The top corners are rounded by this much: the panel is the top of a card with round corners.
    property int radius: 0

    // The header was dragged by this much; the window follows.
    signal dragged(real dx, real dy)

    implicitWidth: 300
    implicitHeight: 93

    Image {
        id: logoBackgroundMac

        anchors.fill: parent
        // An image is decoded hidden too: only where it shows.
        source: visible ? "qrc:/icon/top.png" : ""
        smooth: false
        visible: Qt.platform.os === "osx"
    }

    // The gradient runs along (3, 1), from the left edge at a third of the height (start colour)
    // over the length sqrt(w * w + h * h / 9) (end colour); before and after it the end colours
    // go on. Drawn by rectangles alone, as shader effects do not run on the software renderer.
    Item {
        id: logoBackgroundWin

        readonly property color startColor: "#6cb0ff"
        readonly property color endColor: "#5d7aff"
        readonly property real span: Math.sqrt(width * width + height * height / 9)

        // Where along the gradient (0 to 1) the point x, y lies.
        function progress(x, y) {
            return (3 * x + y - height / 3) / (Math.sqrt(10) * span)
        }

        function colorAt(t) {
            var k = Math.max(0, Math.min(1, t))
            return Qt.rgba(startColor.r + k * (endColor.r - startColor.r), startColor.g + k * (endColor.g - startColor.g), startColor.b + k * (endColor.b - startColor.b), 1)
        }

        anchors.fill: parent
        visible: !logoBackgroundMac.visible

        // The top band holds the rounded corners. It is a few pixels high, so along it a
        // horizontal gradient differs from the turned one by less than a colour step, and across a
        // corner a plain colour does: the software renderer smooths the curve of a plain rounded
        // rectangle, not of one with a gradient.
        Item {
            id: band

            readonly property real middle: panel.radius / 2

            width: parent.width
            height: panel.radius
            clip: true

            Rectangle {
                width: 2 * panel.radius
                height: 2 * panel.radius
                radius: panel.radius
                color: logoBackgroundWin.colorAt(logoBackgroundWin.progress(band.middle, band.middle))
            }

            Rectangle {
                id: bandGradient

                // Where the gradient starts and ends on the band's middle line, kept inside this part.
                readonly property real from: Math.max(0, Math.min(1, ((logoBackgroundWin.height / 3 - band.middle) / 3 - x) / width))
                readonly property real to: Math.max(0, Math.min(1, ((logoBackgroundWin.height / 3 - band.middle) / 3 + Math.sqrt(10) * logoBackgroundWin.span / 3 - x) / width))

                x: panel.radius
                width: parent.width - 2 * panel.radius
                height: panel.radius
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: bandGradient.from
                        color: logoBackgroundWin.colorAt(logoBackgroundWin.progress(bandGradient.x + bandGradient.from * bandGradient.width, band.middle))
                    }

                    GradientStop {
                        position: bandGradient.to
                        color: logoBackgroundWin.colorAt(logoBackgroundWin.progress(bandGradient.x + bandGradient.to * bandGradient.width, band.middle))
                    }
                }
            }

            Rectangle {
                x: parent.width - width
                width: 2 * panel.radius
                height: 2 * panel.radius
                radius: panel.radius
                color: logoBackgroundWin.colorAt(logoBackgroundWin.progress(parent.width - band.middle, band.middle))
            }
        }

        // Below the band: a square turned along the gradient, large enough to cover the panel
        // at any angle, cut to the panel.
        Item {
            y: panel.radius
            width: parent.width
            height: parent.height - panel.radius
            clip: true

            Rectangle {
                id: turnedGradient

                readonly property real side: logoBackgroundWin.width + logoBackgroundWin.height
                // The gradient's start, measured along it from the square's left edge.
                readonly property real start: side / 2 - (3 * logoBackgroundWin.width / 2 + logoBackgroundWin.height / 6) / Math.sqrt(10)

                x: (logoBackgroundWin.width - side) / 2
                y: (logoBackgroundWin.height - side) / 2 - parent.y
                width: side
                height: side
                rotation: Math.atan2(1, 3) * 180 / Math.PI
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: turnedGradient.start / turnedGradient.side
                        color: logoBackgroundWin.startColor
                    }

                    GradientStop {
                        position: (turnedGradient.start + logoBackgroundWin.span) / turnedGradient.side
                        color: logoBackgroundWin.endColor
                    }
                }
            }
        }
    }

    Image {
        id: logoImg

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        width: 166
        height: 40
        source: "qrc:/icon/logo_Corvala.png"
        smooth: false
    }

    OnOffSwitch {
        id: onOffSwitch

        objectName: "onOffSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: logoImg.verticalCenter
        z: 1
        onToggled: Settings.shorteningEnabled = checked
    }

    // Follows the setting, also after the user's own toggles have written the switch.
    Binding {
        target: onOffSwitch
        property: "checked"
        value: Settings.shorteningEnabled
    }

    MouseArea {
        id: moveArea

        property int startPosX
        property int startPosY

        anchors.fill: parent
        enabled: Qt.platform.os !== "osx"
        onPressed: {
            startPosX = mouse.x
            startPosY = mouse.y
        }
        // Kept on the available area, or it could end up over the tray icon and take its clicks.
        onPositionChanged: panel.dragged(mouse.x - startPosX, mouse.y - startPosY)
    }
}
