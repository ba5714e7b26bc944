import QtQuick 2.12
import QtGraphicalEffects 1.0

// The bar under the header: a light pane with a hairline at its bottom and a soft shadow below.
Rectangle {
    id: bar

    Rectangle {
        id: backroundPane

        x: -1
        width: bar.width + 2
        height: bar.height
        color: "#f5f6fc"
        layer.enabled: true
        layer.effect: InnerShadow {
            color: Qt.rgba(0, 0, 0, 0.2)
            verticalOffset: -1
        }
    }

    DropShadow {
        anchors.fill: backroundPane
        source: backroundPane
        verticalOffset: dp_2
        color: Qt.rgba(0, 0, 0, 0.16)
        radius: dp_8
        samples: 2 * radius + 1
        transparentBorder: true
    }
}
