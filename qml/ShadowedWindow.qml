import QtQuick 2.12
import QtQuick.Window 2.3
import QtGraphicalEffects 1.0

// Frameless, transparent window that draws its own drop shadow around one content item.
Window {
    id: wnd

    property var content
    property color backgroundColor: "transparent"
    property int radius: 0
    property bool shadowEnabled: false
    property color shadowColor: "#000000"
    property int shadowHorizontalOffset: 0
    property int shadowVerticalOffset: 0
    property int shadowBlurRadius: 0
    // Without a compositing manager, transparent pixels show black: the corners and any
    // translucency of the background are painted opaque then. The window itself stays transparent,
    // so that it has an alpha channel when a compositing manager starts later.
    readonly property bool translucent: typeof compositor !== "object" || compositor.running
    // Keeps the window system from drawing a second shadow under ours.
    readonly property int recommendedFlags: shadowEnabled ? Qt.NoDropShadowWindowHint : 0
    property alias backX: backgroundItem.x
    property alias backY: backgroundItem.y
    property alias backWidth: backgroundItem.width
    property alias backHeight: backgroundItem.height

    // The card's place in the window: only there does the window take clicks.
    readonly property rect cardRect: Qt.rect(backgroundItem.x, backgroundItem.y, backgroundItem.width, backgroundItem.height)

    function updateInputShape() {
        if (wnd.visible && typeof windowInputShape === "object")
            windowInputShape.apply(wnd, wnd.cardRect)
    }

    color: "transparent"
    onCardRectChanged: updateInputShape()
    onVisibleChanged: updateInputShape()
    onScreenChanged: updateInputShape()
    width: content ? content.width + (shadowEnabled ? 2 * shadowBlurRadius : 0) : 0
    height: content ? content.height + (shadowEnabled ? 2 * shadowBlurRadius : 0) : 0

    Rectangle {
        id: opaqueBackground

        anchors.fill: parent
        visible: !wnd.translucent
        color: Qt.rgba(wnd.backgroundColor.r, wnd.backgroundColor.g, wnd.backgroundColor.b, 1)
    }

    Rectangle {
        id: backgroundItem
        objectName: "backgroundItem"

        // The effect draws the shadow displaced by the offsets; this puts it at the blur margin.
        x: wnd.shadowEnabled ? wnd.shadowBlurRadius - wnd.shadowHorizontalOffset : 0
        y: wnd.shadowEnabled ? wnd.shadowBlurRadius - wnd.shadowVerticalOffset : 0
        width: wnd.content ? wnd.content.width : 0
        height: wnd.content ? wnd.content.height : 0
        color: wnd.translucent ? wnd.backgroundColor : opaqueBackground.color
        radius: 2 * wnd.radius
        layer.enabled: wnd.shadowEnabled && wnd.shadowBlurRadius > 0
        layer.effect: DropShadow {
            anchors.fill: backgroundItem
            color: wnd.shadowColor
            horizontalOffset: wnd.shadowHorizontalOffset
            verticalOffset: wnd.shadowVerticalOffset
            radius: wnd.shadowBlurRadius
            samples: 2 * radius + 1
            transparentBorder: true
            cached: true
        }
    }

    Component {
        id: cornersCropComponent

        OpacityMask {
            source: wnd.content
            anchors.fill: wnd.content
            maskSource: Rectangle {
                width: wnd.content.width
                height: wnd.content.height
                radius: wnd.radius
            }
        }
    }

    Component.onCompleted: {
        content.x = backgroundItem.x
        content.y = backgroundItem.y
        content.z = 1
        if (radius > 0) {
            content.layer.enabled = true
            content.layer.effect = cornersCropComponent
        }
    }
}
