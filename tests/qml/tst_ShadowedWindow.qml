// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"
import "Grab.js" as Grab

TestCase {
    id: testCase

    name: "ShadowedWindow"

    Component {
        id: windowComponent

        ShadowedWindow {
            content: windowContent

            Item {
                id: windowContent

                implicitWidth: 300
                implicitHeight: 468
            }
        }
    }

    Component {
        id: spillingComponent

        ShadowedWindow {
            content: spillingContent
            shadowEnabled: true
            shadowBlurRadius: 10

            Item {
                id: spillingContent

                implicitWidth: 100
                implicitHeight: 60

                // Reaches past the content on every side, as a focus ring at its edge does.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -4
                    color: "#ff0000"
                }
            }
        }
    }

    function test_geometry_data() {
        return [
            { tag: "main window values", enabled: true, blur: 30, h: 0, v: 17, width: 360, height: 528, x: 30, y: 13, shadow: true, flags: Qt.NoDropShadowWindowHint },
            { tag: "shadow off", enabled: false, blur: 30, h: 0, v: 17, width: 300, height: 468, x: 0, y: 0, shadow: false, flags: 0 },
            { tag: "shadow on without blur", enabled: true, blur: 0, h: 0, v: 0, width: 300, height: 468, x: 0, y: 0, shadow: false, flags: Qt.NoDropShadowWindowHint },
            { tag: "both offsets", enabled: true, blur: 8, h: 5, v: 10, width: 316, height: 484, x: 3, y: -2, shadow: true, flags: Qt.NoDropShadowWindowHint }
        ]
    }

    function test_geometry(data) {
        var wnd = createTemporaryObject(windowComponent, testCase, { shadowEnabled: data.enabled, shadowBlurRadius: data.blur, shadowHorizontalOffset: data.h, shadowVerticalOffset: data.v })
        compare(wnd.width, data.width)
        compare(wnd.height, data.height)
        compare(wnd.content.x, data.x)
        compare(wnd.content.y, data.y)
        compare(wnd.backX, data.x)
        compare(wnd.backY, data.y)
        compare(wnd.backWidth, 300)
        compare(wnd.backHeight, 468)
        var shadow = findChild(wnd, "shadowItem")
        compare(shadow.visible, data.shadow)
        if (data.shadow) {
            // Around the background, displaced by the offsets, from an image of these values.
            compare(Qt.rect(shadow.x, shadow.y, shadow.width, shadow.height),
                    Qt.rect(data.x + data.h - data.blur, data.y + data.v - data.blur, 300 + 2 * data.blur, 468 + 2 * data.blur))
            compare(String(shadow.source), "image://shadow/" + data.blur + "/0/00000000")
            tryCompare(shadow, "status", Image.Ready)
        }
        compare(wnd.recommendedFlags, data.flags)
        verify(wnd.content.z > findChild(wnd, "backgroundItem").z)
    }

    // The background rounds its corners; what the content draws beyond its bounds is cut off
    // unless the content is left uncropped.
    function test_radiusAndCrop_data() {
        return [
            { tag: "radius 0", radius: 0, crop: true, backgroundRadius: 0 },
            { tag: "radius 3", radius: 3, crop: true, backgroundRadius: 6 },
            { tag: "radius 3, uncropped", radius: 3, crop: false, backgroundRadius: 6 }
        ]
    }

    function test_radiusAndCrop(data) {
        var wnd = createTemporaryObject(spillingComponent, testCase, { radius: data.radius, cropContent: data.crop })
        compare(findChild(wnd, "backgroundItem").radius, data.backgroundRadius)
        wnd.visible = true
        tryCompare(wnd.contentItem, "width", wnd.width)
        var image = Grab.grab(testCase, grabPixels, wnd.contentItem)
        verify(Grab.isColor(image.pixel(wnd.backX, wnd.backY + 30), "#ff0000"))
        compare(Grab.isColor(image.pixel(wnd.backX - 2, wnd.backY + 30), "#ff0000"), !data.crop)
        compare(Grab.isColor(image.pixel(wnd.backX + 50, wnd.backY + 60 + 2), "#ff0000"), !data.crop)
    }

    // A compositing manager that comes or goes later turns the shadow on or off: the window
    // resizes and the content moves with the background.
    function test_shadowChangeAfterCompletion_data() {
        return [
            { tag: "shadow goes", from: true, width: 300, x: 0, y: 0, flags: 0 },
            { tag: "shadow comes", from: false, width: 360, x: 30, y: 13, flags: Qt.NoDropShadowWindowHint }
        ]
    }

    function test_shadowChangeAfterCompletion(data) {
        var wnd = createTemporaryObject(windowComponent, testCase, { shadowEnabled: data.from, shadowBlurRadius: 30, shadowVerticalOffset: 17 })
        wnd.shadowEnabled = !data.from
        compare(wnd.width, data.width)
        compare(Qt.point(wnd.backX, wnd.backY), Qt.point(data.x, data.y))
        compare(Qt.point(wnd.content.x, wnd.content.y), Qt.point(data.x, data.y))
        compare(wnd.recommendedFlags, data.flags)
    }
}
