// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml"

Item {
    id: scene

    width: 200
    height: 200

    TestCase {
        id: testCase

        name: "OnOffSwitch"
        width: 100
        height: 100
        when: windowShown

        Component {
            id: switchComponent

            OnOffSwitch {}
        }

        SignalSpy {
            id: toggledSpy

            signalName: "toggled"
        }

        function test_userToggle_data() {
            return [
                { tag: "off to on", from: false, to: true, handleX: 36 - 14 - 4, grooveAlpha: 1, handleAlpha: 1 },
                { tag: "on to off", from: true, to: false, handleX: 4, grooveAlpha: 0.6, handleAlpha: 0.4 }
            ]
        }

        function test_userToggle(data) {
            var control = createTemporaryObject(switchComponent, scene, { checked: data.from })
            toggledSpy.target = control
            toggledSpy.clear()
            compare(control.implicitWidth, 36)
            compare(control.implicitHeight, 20)
            mouseClick(control)
            compare(control.checked, data.to)
            compare(toggledSpy.count, 1)
            var handle = findChild(control, "handle")
            compare(handle.x, data.handleX)
            fuzzyCompare(findChild(control, "groove").color.a, data.grooveAlpha, 0.01)
            fuzzyCompare(handle.color.a, data.handleAlpha, 0.01)
            verify(!control.activeFocus)
        }

        // Tab reaches the switch; Space, Return and Enter each toggle it once, as a click does.
        function test_keyToggle_data() {
            return [
                { tag: "space", key: Qt.Key_Space },
                { tag: "return", key: Qt.Key_Return },
                { tag: "enter", key: Qt.Key_Enter }
            ]
        }

        function test_keyToggle(data) {
            var control = createTemporaryObject(switchComponent, scene)
            verify(control.activeFocusOnTab)
            control.forceActiveFocus()
            toggledSpy.target = control
            toggledSpy.clear()
            keyClick(data.key)
            verify(control.checked)
            compare(toggledSpy.count, 1)
            keyClick(data.key)
            verify(!control.checked)
            compare(toggledSpy.count, 2)
        }

        // A change from the setting moves the switch but is not a user toggle, so nothing is written back.
        function test_programmaticChangeIsNoToggle() {
            var control = createTemporaryObject(switchComponent, scene)
            toggledSpy.target = control
            toggledSpy.clear()
            control.checked = true
            compare(findChild(control, "handle").x, 18)
            compare(toggledSpy.count, 0)
        }
    }
}
