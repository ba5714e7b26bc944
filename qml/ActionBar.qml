// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// The bar under the header: a light pane with a soft shadow below.
Rectangle {
    id: bar

    // The shadow of a pane one pixel wider on each side, 2 lower, blurred by 8: a nine-patch
    // image blurred once in C++ ("image://shadow"), as blur effects do not run on the software
    // renderer. It is cut to the bar's width, so it never shows beside the card.
    Item {
        id: shadowArea

        y: -8
        width: bar.width
        height: bar.height + 2 + 2 * 8
        clip: true

        BorderImage {
            readonly property int blur: 8

            x: -1 - blur
            y: 2 - blur - shadowArea.y
            width: bar.width + 2 + 2 * blur
            height: bar.height + 2 * blur
            border.left: 2 * blur
            border.right: 2 * blur
            border.top: 2 * blur
            border.bottom: 2 * blur
            // Black at 16 % opacity.
            source: "image://shadow/" + blur + "/0/29000000"
        }
    }

    Rectangle {
        id: backroundPane

        x: -1
        width: bar.width + 2
        height: bar.height
        color: "#f5f6fc"
    }
}
