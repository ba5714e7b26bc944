// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"
import "Grab.js" as Grab

Item {
    id: scene

    width: 200
    height: 200

    TestCase {
        id: testCase

        name: "UniButton"
        width: 200
        height: 200
        when: windowShown

        Component {
            id: buttonComponent

            UniButton {
                image: "qrc:/icon/i-exit.png"
            }
        }

        Component {
            id: halfOpaqueComponent

            UniButton {
                opacity: 0.5
                image: "qrc:/icon/i-exit.png"
                textColor: "#ffffff"
                shadowed: true
                shadowWidth: 10
                shadowHeight: 10
            }
        }

        function part(button, name) {
            var found = findChild(button, name)
            verify(found, name)
            return found
        }

        function test_modes_data() {
            return [
                { tag: "empty text shows the image", text: "", textMode: false },
                { tag: "any text shows the text box", text: "Go", textMode: true }
            ]
        }

        function test_modes(data) {
            var button = createTemporaryObject(buttonComponent, scene, { text: data.text, hoveredImage: "qrc:/icon/i-exit_active.png", textHorizontalPadding: 6, textVerticalPadding: 3 })
            compare(button.textMode, data.textMode)
            compare(part(button, "textBox").visible, data.textMode)
            compare(part(button, "normalImage").visible, !data.textMode)
            mouseMove(button, 1, 1)
            tryCompare(button, "hovered", true)
            // Hovering never brings an image back in text mode.
            compare(part(button, "hoveredImg").visible, !data.textMode)
            var label = part(button, "label")
            var expectedWidth = data.textMode ? Math.ceil(label.width + 12) : 24
            var expectedHeight = data.textMode ? Math.ceil(label.height + 6) : 24
            compare(button.implicitWidth, expectedWidth)
            compare(button.implicitHeight, expectedHeight)
        }

        function test_hoverImage_data() {
            return [
                { tag: "without hover image", hoveredImage: "", hoveredVisible: false },
                { tag: "with hover image", hoveredImage: "qrc:/icon/i-exit_active.png", hoveredVisible: true }
            ]
        }

        function test_hoverImage(data) {
            var button = createTemporaryObject(buttonComponent, scene, { hoveredImage: data.hoveredImage, x: 50, y: 50 })
            var normal = part(button, "normalImage")
            var hovered = part(button, "hoveredImg")
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", true)
            compare(hovered.visible, data.hoveredVisible)
            compare(normal.visible, !data.hoveredVisible)
            mouseMove(scene, 5, 5)
            tryCompare(button, "hovered", false)
            verify(normal.visible)
            verify(!hovered.visible)
        }

        function test_click() {
            var button = createTemporaryObject(buttonComponent, scene)
            var spy = createTemporaryObject(signalSpyComponent, testCase, { target: button, signalName: "clicked" })
            mouseClick(button)
            compare(spy.count, 1)
        }

        Component {
            id: signalSpyComponent

            SignalSpy {}
        }

        function test_opacityTransfer() {
            var button = createTemporaryObject(halfOpaqueComponent, scene, { text: "" })
            compare(button.opacity, 1)
            compare(button.opacity_, 0.5)
            compare(part(button, "normalImage").opacity, 0.5)
            compare(part(button, "shadow").opacity, 0.5)
            button.text = "Go"
            fuzzyCompare(part(button, "label").color.a, 0.5, 0.01)
        }

        function test_implicitSizeWithShadow_data() {
            return [
                { tag: "no shadow", shadowed: false, width: 24, height: 24 },
                // |offset| + size + blur: 5 + 30 + 4 by 2 + 10 + 4
                { tag: "shadow wider than the content", shadowed: true, width: 39, height: 24 },
            ]
        }

        function test_implicitSizeWithShadow(data) {
            var button = createTemporaryObject(buttonComponent, scene, { shadowed: data.shadowed, shadowWidth: 30, shadowHeight: 10, shadowHorizontalOffset: -5, shadowVerticalOffset: 2, shadowBlurRadius: 4 })
            compare(button.implicitWidth, data.width)
            compare(button.implicitHeight, data.height)
            compare(part(button, "shadow").visible, data.shadowed)
            // The blurred picture of these values loaded.
            if (data.shadowed)
                tryCompare(part(button, "shadow"), "status", BorderImage.Ready)
        }

        // A radius rounds the text box's corners; only its corner pixel is left out.
        function test_radiusRoundsTheTextBox_data() {
            return [
                { tag: "radius 0 keeps square corners", radius: 0, rounded: false },
                { tag: "radius 4 rounds them", radius: 4, rounded: true }
            ]
        }

        function test_radiusRoundsTheTextBox(data) {
            var button = createTemporaryObject(buttonComponent, scene, { text: "Go", textBackgroundColor: "#ff0000", textHorizontalPadding: 10, textVerticalPadding: 6, radius: data.radius })
            var image = Grab.grab(testCase, grabPixels, button)
            var right = image.width - 1
            var bottom = image.height - 1
            for (var corner of [[0, 0], [right, 0], [0, bottom], [right, bottom]])
                compare(Grab.isColor(image.pixel(corner[0], corner[1]), "#ff0000"), !data.rounded, "corner " + corner)
            verify(Grab.isColor(image.pixel(4, 4), "#ff0000"))
            verify(Grab.isColor(image.pixel(1, Math.floor(image.height / 2)), "#ff0000"))
        }
    }
}
