import QtQuick 2.12

// Shows which control the keyboard is on; put inside the control, shown while it has the focus.
Rectangle {
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -dp_2
    color: "transparent"
    border.width: dp_2
    border.color: "#1f63c9"
    radius: dp_3
    z: 100
}
