// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"

Item {
    id: scene

    width: 100
    height: 100

    Component {
        id: buttonComponent

        SystemBarButton {
            icon: "qrc:/icon/win-close.png"
        }
    }

    SignalSpy {
        id: clickedSpy

        signalName: "clicked"
    }

    TestCase {
        name: "SystemBarButton"
        when: windowShown

        function test_enabled_data() {
            return [
                { tag: "enabled", enabled: true, clicks: 1, hoverAlpha: 0.15 },
                { tag: "disabled", enabled: false, clicks: 0, hoverAlpha: 0 }
            ]
        }

        function test_enabled(data) {
            var button = createTemporaryObject(buttonComponent, scene, { enabled: data.enabled })
            compare(button.width, 32)
            compare(button.height, 24)
            clickedSpy.target = button
            clickedSpy.clear()
            mouseMove(button, 10, 10)
            tryVerify(function() { return Math.abs(button.color.a - data.hoverAlpha) < 0.01 })
            mouseClick(button)
            compare(clickedSpy.count, data.clicks)
        }
    }
}
