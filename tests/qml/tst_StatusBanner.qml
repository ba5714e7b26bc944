// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import net.corvala 1.0
import "qrc:/qml"

Item {
    id: scene

    width: 300
    height: 400

    // Stands in for the application's ShorteningStatus.
    Component {
        id: statusComponent

        QtObject {
            property bool serviceMissing: false
            property string lastError: ""
            property int requestsLeft: 200
            property string quotaText: "200 of 200 requests left today"
            property string pausedUntil: ""
            property int refreshed: 0

            function refresh() {
                refreshed++
            }
        }
    }

    Component {
        id: bannerComponent

        StatusBanner {
            width: scene.width
        }
    }

    SignalSpy {
        id: chooseSpy

        signalName: "chooseService"
    }

    TestCase {
        id: testCase

        property var banner
        property var status

        function part(name) {
            var found = findChild(banner, name)
            verify(found, name)
            return found
        }

        name: "StatusBanner"
        when: windowShown

        function init() {
            Settings.shorteningEnabled = true
            status = createTemporaryObject(statusComponent, testCase)
            banner = createTemporaryObject(bannerComponent, scene, { status: status })
            chooseSpy.clear()
            chooseSpy.target = banner
        }

        function cleanup() {
            Settings.shorteningEnabled = true
        }

        // The most pressing state shows, with what to do about it; the quota line stays below.
        function test_states_data() {
            return [
                { tag: "all well", missing: false, on: true, error: "", text: "", action: "" },
                { tag: "no service", missing: true, on: true, error: "", text: "No shortening service yet", action: "Choose service" },
                { tag: "switched off", missing: false, on: false, error: "", text: "Shortening is off: copied links stay as they are", action: "Turn on" },
                { tag: "last error", missing: false, on: true, error: "The server refused the connection.", text: "The server refused the connection.", action: "" },
                { tag: "no service before an error", missing: true, on: true, error: "Refused", text: "No shortening service yet", action: "Choose service" }
            ]
        }

        function test_states(data) {
            status.serviceMissing = data.missing
            status.lastError = data.error
            Settings.shorteningEnabled = data.on
            compare(part("statusMessage").visible, data.text.length > 0)
            if (data.text.length > 0) {
                compare(part("statusText").text, data.text)
                compare(part("statusAction").text, data.action)
                compare(part("statusAction").visible, data.action.length > 0)
            }
            compare(part("quotaText").visible, !data.missing)
        }

        function test_actions() {
            status.serviceMissing = true
            mouseClick(part("statusAction"))
            compare(chooseSpy.count, 1)
            status.serviceMissing = false
            Settings.shorteningEnabled = false
            mouseClick(part("statusAction"))
            verify(Settings.shorteningEnabled)
            verify(!part("statusMessage").visible)
        }

        function test_pauseAndQuota() {
            Settings.shorteningEnabled = false
            status.pausedUntil = "10:15"
            compare(part("statusText").text, "Shortening is paused until 10:15: copied links stay as they are")
            status.requestsLeft = 0
            status.quotaText = "No requests left today; the next can be sent at 14:05"
            compare(part("quotaText").text, "No requests left today; the next can be sent at 14:05")
        }
    }
}
