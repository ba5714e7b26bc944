import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"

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

    function test_radius_data() {
        return [
            { tag: "radius 0", radius: 0, crop: true, backgroundRadius: 0, masked: false },
            { tag: "radius 3", radius: 3, crop: true, backgroundRadius: 6, masked: true },
            { tag: "radius 3, content rounds itself", radius: 3, crop: false, backgroundRadius: 6, masked: false }
        ]
    }

    function test_radius(data) {
        var wnd = createTemporaryObject(windowComponent, testCase, { radius: data.radius, cropContent: data.crop })
        compare(findChild(wnd, "backgroundItem").radius, data.backgroundRadius)
        compare(wnd.content.layer.enabled, data.masked)
    }

    // The content is placed once; later shadow changes move only the background.
    function test_shadowChangeAfterCompletion() {
        var wnd = createTemporaryObject(windowComponent, testCase, { shadowEnabled: true, shadowBlurRadius: 30, shadowVerticalOffset: 17 })
        wnd.shadowEnabled = false
        compare(wnd.width, 300)
        compare(wnd.backY, 0)
        compare(wnd.content.y, 13)
        compare(wnd.recommendedFlags, 0)
    }
}
