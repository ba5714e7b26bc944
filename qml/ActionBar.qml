import QtQuick 2.12

// The bar under the header: a light pane with a soft shadow below.
Rectangle {
    id: bar

    // The shadow of a pane one pixel wider on each side, dp_2 lower, blurred by dp_8: a nine-patch
    // image blurred once in C++ ("image://shadow"), as blur effects do not run on the software
    // renderer. It is cut to the bar's width, so it never shows beside the card.
    Item {
        id: shadowArea

        y: -dp_8
        width: bar.width
        height: bar.height + dp_2 + 2 * dp_8
        clip: true

        BorderImage {
            readonly property int blur: dp_8

            x: -1 - blur
            y: dp_2 - blur - shadowArea.y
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
