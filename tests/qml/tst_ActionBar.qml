// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"
import "Grab.js" as Grab

Rectangle {
    id: scene

    width: 200
    height: 120
    color: "#ffffff"

    ActionBar {
        x: 20
        y: 30
        width: 160
        height: 50
    }

    TestCase {
        id: testCase

        name: "ActionBar"
        when: windowShown

        // The pane (one pixel wider than the bar on each side) and below it a shadow, 16 % black
        // at most, lowered by 2 and blurred by 8; none beside the bar, where the card ends.
        function test_shadowOnlyBelow_data() {
            return [
                { tag: "pane", x: 100, y: 55, color: "#f5f6fc" },
                { tag: "pane's extra pixel", x: 19, y: 55, color: "#f5f6fc" },
                { tag: "just below", x: 100, y: 80, shaded: true },
                { tag: "just below, at the end", x: 179, y: 80, shaded: true },
                { tag: "past the blur", x: 100, y: 92, color: "#ffffff" },
                { tag: "beside, at the bottom", x: 17, y: 81, color: "#ffffff" },
                { tag: "beside, in the middle", x: 182, y: 55, color: "#ffffff" }
            ]
        }

        function test_shadowOnlyBelow(data) {
            var pixel = Grab.grab(testCase, grabPixels, scene).pixel(data.x, data.y)
            if (data.shaded) {
                compare(pixel.r, pixel.b)
                verify(pixel.r > 0.84 && pixel.r < 0.94, "shadow " + pixel.r)
            } else {
                verify(Grab.isColor(pixel, data.color), "" + pixel)
            }
        }
    }
}
