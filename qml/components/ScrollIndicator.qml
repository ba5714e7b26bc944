// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// A thin bar at the right edge of a Flickable, shown whenever its content is taller than it, so
// that content below the edge is never mistaken for none. Its thumb can be dragged. Drawn here:
// the first window loads no Qt Quick Controls module.
Item {
    id: indicator

    property Flickable view: null
    readonly property bool needed: view !== null && view.contentHeight > view.height + 0.5
    // How far the content is scrolled, from 0 (top) to 1 (bottom).
    readonly property real share: needed ? Math.max(0, Math.min(1, (view.contentY - view.originY) / (view.contentHeight - view.height))) : 0

    width: 8
    visible: needed
    anchors.top: view ? view.top : undefined
    anchors.bottom: view ? view.bottom : undefined
    anchors.right: view ? view.right : undefined
    z: 2

    Rectangle {
        id: thumb

        objectName: "scrollThumb"
        x: 2
        y: indicator.share * (indicator.height - height)
        width: dragArea.containsMouse || dragArea.pressed ? 6 : 4
        height: indicator.needed ? Math.max(16, indicator.height * indicator.view.height / indicator.view.contentHeight) : indicator.height
        radius: width / 2
        color: Qt.rgba(56 / 255, 76 / 255, 111 / 255, dragArea.pressed ? 0.6 : 0.35)
    }

    MouseArea {
        id: dragArea

        property real grabY: 0

        function scrollTo(thumbY) {
            var f = indicator.view
            var share = Math.max(0, Math.min(1, thumbY / Math.max(1, indicator.height - thumb.height)))
            f.contentY = f.originY + share * (f.contentHeight - f.height)
        }

        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onPressed: {
            // On the thumb it is taken where it was pressed; on the track it centres there.
            grabY = mouse.y >= thumb.y && mouse.y < thumb.y + thumb.height ? mouse.y - thumb.y : thumb.height / 2
            scrollTo(mouse.y - grabY)
        }
        onPositionChanged: {
            if (pressed)
                scrollTo(mouse.y - grabY)
        }
    }
}
