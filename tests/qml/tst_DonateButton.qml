// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"

Item {
    id: scene

    width: 200
    height: 100

    Component {
        id: buttonComponent

        DonateButton {
            x: 20
            y: 20
        }
    }

    SignalSpy {
        id: clickedSpy

        signalName: "clicked"
    }

    TestCase {
        name: "DonateButton"
        when: windowShown

        // The look switches the moment the pointer enters and back when it leaves.
        function test_hover() {
            var button = createTemporaryObject(buttonComponent, scene)
            verify(button.width > 24)
            compare(button.width, button.implicitWidth)
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "state", "active")
            mouseMove(scene, 1, 1)
            tryCompare(button, "state", "")
        }

        function test_clickAnywhere_data() {
            return [
                { tag: "on the icon", x: 12 },
                { tag: "on the label", x: 50 }
            ]
        }

        function test_clickAnywhere(data) {
            var button = createTemporaryObject(buttonComponent, scene)
            clickedSpy.target = button
            clickedSpy.clear()
            mouseClick(button, data.x, button.height / 2)
            compare(clickedSpy.count, 1)
        }
    }
}
