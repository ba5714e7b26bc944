// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.3

// Frameless, transparent window that draws its own drop shadow around one content item.
Window {
    id: wnd

    property var content
    property color backgroundColor: "transparent"
    // The content's parts at its corners round themselves by this much: cutting the content to a
    // rounded shape would need a shader effect, which the software renderer does not run. The
    // background behind them is rounded twice as much, so that it never shows past their curve.
    // Without a compositing manager the users set none: the opaque window would show its
    // background around the curve.
    property int radius: 0
    // Cuts off what the content draws beyond its bounds, such as a focus ring at its edge.
    property bool cropContent: true
    property bool shadowEnabled: false
    property color shadowColor: "#000000"
    property int shadowHorizontalOffset: 0
    property int shadowVerticalOffset: 0
    property int shadowBlurRadius: 0
    // Without a compositing manager, transparent pixels show black: the corners and any
    // translucency of the background are painted opaque then. The window itself stays transparent,
    // so that it has an alpha channel when a compositing manager starts later.
    readonly property bool translucent: typeof compositor !== "object" || compositor.running
    // Whether a shadow of the window's own may be drawn in margins around the card. A compositor
    // that shadows every window (picom with shadows, xcompmgr -s) shadows the margins too, as a
    // dark box; whether one does shows nowhere, so the margins are drawn only where the window
    // manager says it leaves them out of its shadows (_GTK_FRAME_EXTENTS, set by windowInputShape).
    // Elsewhere the window is the card alone, with whatever shadow the desktop gives every window.
    readonly property bool shadowAllowed: translucent && (typeof compositor !== "object" || compositor.frameExtentsHonoured)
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
    // The margins are told from the window's size too.
    onWidthChanged: updateInputShape()
    onHeightChanged: updateInputShape()
    onScreenChanged: updateInputShape()
    readonly property int fittedWidth: content ? content.width + (shadowEnabled ? 2 * shadowBlurRadius : 0) : 0
    readonly property int fittedHeight: content ? content.height + (shadowEnabled ? 2 * shadowBlurRadius : 0) : 0

    // Called before showing. A resize while the shadow came or went can cross an older one on its
    // way to the X server and back: the hidden window then keeps its old size while the bindings
    // hold the new one, and nothing would ask for it again.
    function fitToContent() {
        if (width !== fittedWidth)
            width = Qt.binding(function () {
                return fittedWidth
            })
        if (height !== fittedHeight)
            height = Qt.binding(function () {
                return fittedHeight
            })
    }

    width: fittedWidth
    height: fittedHeight

    // The shadow of the background, displaced by the offsets: a nine-patch image blurred once in
    // C++ ("image://shadow"), where a live blur effect took seconds at the first show on a software
    // renderer. It is as dark as the background is opaque.
    BorderImage {
        id: shadowItem
        objectName: "shadowItem"

        readonly property int blur: wnd.shadowBlurRadius
        readonly property int corner: backgroundItem.radius

        function hex(value) {
            var text = Math.round(value * 255).toString(16)
            return text.length < 2 ? "0" + text : text
        }

        visible: wnd.shadowEnabled && blur > 0
        x: backgroundItem.x + wnd.shadowHorizontalOffset - blur
        y: backgroundItem.y + wnd.shadowVerticalOffset - blur
        width: backgroundItem.width + 2 * blur
        height: backgroundItem.height + 2 * blur
        border.left: 2 * blur + corner
        border.right: 2 * blur + corner
        border.top: 2 * blur + corner
        border.bottom: 2 * blur + corner
        source: visible ? "image://shadow/" + blur + "/" + corner + "/" + hex(wnd.shadowColor.a * wnd.backgroundColor.a) + hex(wnd.shadowColor.r) + hex(wnd.shadowColor.g) + hex(wnd.shadowColor.b) : ""
    }

    Rectangle {
        id: opaqueBackground

        anchors.fill: parent
        visible: !wnd.translucent
        color: Qt.rgba(wnd.backgroundColor.r, wnd.backgroundColor.g, wnd.backgroundColor.b, 1)
    }

    Rectangle {
        id: backgroundItem
        objectName: "backgroundItem"

        // The shadow is drawn displaced by the offsets; this puts it at the blur margin.
        x: wnd.shadowEnabled ? wnd.shadowBlurRadius - wnd.shadowHorizontalOffset : 0
        y: wnd.shadowEnabled ? wnd.shadowBlurRadius - wnd.shadowVerticalOffset : 0
        width: wnd.content ? wnd.content.width : 0
        height: wnd.content ? wnd.content.height : 0
        color: wnd.translucent ? wnd.backgroundColor : opaqueBackground.color
        radius: 2 * wnd.radius
    }

    // The content stays on the background when the shadow comes or goes with a compositing manager.
    Component.onCompleted: {
        content.x = Qt.binding(function () {
            return backgroundItem.x
        })
        content.y = Qt.binding(function () {
            return backgroundItem.y
        })
        content.z = 1
        content.clip = cropContent
    }
}
