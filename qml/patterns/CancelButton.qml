import QtQuick 2.12
import "../components"

// Cross that empties and closes the pattern editor.
BasicButton {
    id: button

    Image {
        width: dp_16
        height: dp_16
        source: "qrc:/icon/i-cancel.png"
        smooth: false
        opacity: button.hovered ? 1 : 0.8
    }
}
