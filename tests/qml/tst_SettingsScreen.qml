// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import net.corvala 1.0
import "qrc:/qml/settings"

Item {
    id: scene

    width: 300
    height: 400

    Component {
        id: fragmentComponent

        SettingsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase

        property var fragment

        name: "SettingsScreen"
        when: windowShown

        function box(name) {
            var found = findChild(fragment, name)
            verify(found, name)
            return found
        }

        function init() {
            scene.height = 400
            Settings.startOnLoginEnabled = false
            Settings.notificationsEnabled = false
            Settings.checkUpdateOnStartup = false
            Settings.subdomainsDisabled = false
            fragment = createTemporaryObject(fragmentComponent, scene)
            box("settingsList").canCheckUpdates = true
            box("settingsList").offersUpdateCheck = true
        }

        function test_boxes_data() {
            return [
                { tag: "start on login", box: "startOnLogin", property: "startOnLoginEnabled", inverted: false },
                { tag: "notifications", box: "showNotifications", property: "notificationsEnabled", inverted: false },
                { tag: "update check", box: "updateOnStartup", property: "checkUpdateOnStartup", inverted: false },
                // Shown positively, stored as before: a checked box means subdomains are not disabled.
                { tag: "subdomains", box: "subdomainsMatch", property: "subdomainsDisabled", inverted: true }
            ]
        }

        // A click writes the setting at once; a change of the setting moves the box.
        function test_boxes(data) {
            var checkBox = box(data.box)
            // The box's state for a setting that is set: the inverted box is then unchecked.
            var set = !data.inverted
            compare(checkBox.checked, !set)
            // On the label, away from the indicator: the whole row toggles.
            mouseClick(checkBox, checkBox.width - 5, checkBox.height / 2)
            compare(Settings[data.property], true)
            compare(checkBox.checked, set)
            mouseClick(checkBox, 8, 8)
            compare(Settings[data.property], false)
            Settings[data.property] = true
            compare(checkBox.checked, set)
            Settings[data.property] = false
            compare(checkBox.checked, !set)
        }

        // Two exclusive choices, which follow the switch above them: off, it takes neither.
        function test_notificationStyle() {
            Settings.notificationStyle = "desktop"
            var desktop = box("desktopNotificationStyle")
            var cards = box("cardNotificationStyle")
            verify(!box("notificationStyle").enabled)
            Settings.notificationsEnabled = true
            verify(box("notificationStyle").enabled)
            verify(desktop.checked)
            verify(!cards.checked)
            mouseClick(cards, 8, 8)
            compare(Settings.notificationStyle, "cards")
            verify(!desktop.checked)
            // A click on the choice made keeps it.
            mouseClick(cards, 8, 8)
            compare(Settings.notificationStyle, "cards")
            verify(cards.checked)
            mouseClick(desktop, 8, 8)
            compare(Settings.notificationStyle, "desktop")
            verify(desktop.checked)
            verify(!cards.checked)
        }

        function test_updateCheckNeedsASource_data() {
            return [
                { tag: "update feed", built: true, source: true },
                { tag: "no update feed", built: true, source: false },
                // A distribution's package: neither the row nor its note, feed or not.
                { tag: "build without update check", built: false, source: true },
                { tag: "build without update check or feed", built: false, source: false }
            ]
        }

        function test_updateCheckNeedsASource(data) {
            box("settingsList").offersUpdateCheck = data.built
            box("settingsList").canCheckUpdates = data.source
            var checkBox = box("updateOnStartup")
            compare(checkBox.visible, data.built)
            compare(box("noUpdateSourceNote").visible, data.built && !data.source)
            if (!data.built) {
                return
            }
            compare(checkBox.enabled, data.source)
            mouseClick(checkBox, 8, 8)
            compare(Settings.checkUpdateOnStartup, data.source)
        }

        // Cleaning is on by default; its field takes names at Enter, and cleaning alone needs it on.
        function test_cleaningRows() {
            scene.height = box("settingsScroller").contentHeight + 100
            Settings.cleanLinksEnabled = true
            Settings.cleanUnshortenedEnabled = false
            Settings.cleanExtraParameters = ""
            var clean = box("cleanLinks")
            var alone = box("cleanUnshortened")
            var names = box("cleanExtraParameters")
            verify(clean.checked)
            verify(!alone.checked)
            verify(alone.enabled)
            mouseClick(alone, alone.width - 5, alone.height / 2)
            verify(Settings.cleanUnshortenedEnabled)
            mouseClick(names)
            tryCompare(names, "activeFocus", true)
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_F)
            compare(Settings.cleanExtraParameters, "")
            keyClick(Qt.Key_Return)
            compare(Settings.cleanExtraParameters, "ref")
            // Off, the field goes and cleaning alone cannot be chosen; the rows below move up.
            var below = alone.mapToItem(null, 0, 0).y
            mouseClick(clean, clean.width - 5, clean.height / 2)
            verify(!Settings.cleanLinksEnabled)
            verify(!names.visible)
            verify(!alone.enabled)
            verify(alone.mapToItem(null, 0, 0).y < below)
            Settings.cleanLinksEnabled = true
            Settings.cleanUnshortenedEnabled = false
            Settings.cleanExtraParameters = ""
        }

        // In a window shorter than the list, the last rows scroll into view.
        function test_shortWindowScrolls() {
            scene.height = 200
            var scroller = box("settingsScroller")
            verify(scroller.contentHeight > scroller.height, "content " + scroller.contentHeight + " in " + scroller.height)
            var last = box("subdomainsMatch")
            verify(last.mapToItem(scroller, 0, last.height).y > scroller.height)
            // A bar says there is more below.
            var indicator = box("settingsScrollIndicator")
            verify(indicator.visible)
            var thumb = findChild(indicator, "scrollThumb")
            compare(thumb.y, 0)
            mouseWheel(scroller, scroller.width / 2, scroller.height / 2, 0, -1200)
            tryVerify(function() {
                return last.mapToItem(scroller, 0, last.height).y <= scroller.height
            })
            verify(thumb.y > 0)
            // Its thumb dragged to the bottom shows the end of the list.
            mouseDrag(thumb, thumb.width / 2, thumb.height / 2, 0, indicator.height)
            tryVerify(function() { return scroller.atYEnd })
            compare(thumb.y + thumb.height, indicator.height)
            // A window tall enough shows the whole list, without the bar.
            scene.height = scroller.contentHeight + scroller.y + 10
            verify(!indicator.visible)
        }

        function test_hotkeyRow_data() {
            var wayland = "On this desktop, bind the command “corvala --shorten” to a key in the system's keyboard settings."
            return [
                { tag: "no shortcut published", hotkey: null, enabled: false, problem: "" },
                { tag: "not supported here", hotkey: { supported: false, problem: "" }, enabled: false, problem: "" },
                { tag: "supported", hotkey: { supported: true, problem: "" }, enabled: true, problem: "" },
                { tag: "held by another application",
                  hotkey: { supported: true, problem: "Another application already uses Ctrl+Alt+V." },
                  enabled: true, problem: "Another application already uses Ctrl+Alt+V." },
                { tag: "Wayland without the portal's shortcuts",
                  hotkey: { supported: false, problem: wayland }, enabled: false, problem: wayland }
            ]
        }

        // The row writes its setting only where the key can be grabbed, and tells why it stays off.
        function test_hotkeyRow(data) {
            Settings.shortenHotkeyEnabled = false
            box("settingsList").hotkey = data.hotkey
            var checkBox = box("useShortenHotkey")
            compare(checkBox.text, "Use Ctrl+Alt+V to shorten the link on the clipboard")
            compare(checkBox.enabled, data.enabled)
            compare(checkBox.opacity, data.enabled ? 1 : 0.85)
            var problem = box("hotkeyProblem")
            compare(problem.visible, data.problem.length > 0)
            compare(problem.text, data.problem)

            mouseClick(checkBox, 8, 8)
            compare(Settings.shortenHotkeyEnabled, data.enabled)
            compare(checkBox.checked, data.enabled)
            if (data.enabled) {
                // Turned off from elsewhere (the application when the grab fails): the box follows.
                Settings.shortenHotkeyEnabled = false
                verify(!checkBox.checked)
            }
        }

        // Where the desktop shows Corvala only X11 copies, the list says so first, inside the window.
        function test_clipboardNote() {
            var note = box("clipboardLimitation")
            verify(!note.visible)
            var text = "On this desktop Corvala sees only copies made in X11 applications"
            box("settingsList").clipboardNote = text
            verify(note.visible)
            compare(note.text, text)
            verify(note.lineCount > 1 || note.contentWidth <= note.width)
            // The column places it once it has laid itself out again.
            tryVerify(function() { return note.mapToItem(box("startOnLogin"), 0, 0).y < 0 })
            box("settingsList").clipboardNote = ""
            verify(!note.visible)
        }

        function test_longLabelWraps() {
            var checkBox = box("useShortenHotkey")
            var label = findChild(checkBox, "label")
            // Two lines at the column's width; the indicator stays with the first one.
            verify(label.lineCount > 1)
            compare(checkBox.height, Math.ceil(label.implicitHeight))
            compare(checkBox.indicator.y, label.y)
            verify(label.x + label.width <= checkBox.width)
        }

        function test_titleBarGoesBack() {
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "back" })
            var bar = box("settingsActionBar")
            mouseClick(bar, bar.width - 10, bar.height / 2)
            compare(spy.count, 1)
        }

        // The keyboard reaches the title bar with a visible ring, and Return or Space go back.
        function test_titleBarByKeyboard() {
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "back" })
            var bar = box("settingsActionBar")
            fragment.forceActiveFocus()
            var reached = false
            for (var i = 0; i < 12 && !reached; ++i) {
                keyClick(Qt.Key_Tab)
                reached = bar.activeFocus
            }
            verify(reached, "Tab never reaches the title bar")
            verify(findChild(bar, "focusRing").visible)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            keyClick(Qt.Key_Space)
            compare(spy.count, 2)
        }

        // The row names the service in use and opens the Service screen by mouse and keyboard; it
        // comes first, above every option and the clipboard note, and first for Tab too.
        function test_serviceRowOpensServiceScreen() {
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "openService" })
            var row = box("serviceRow")
            compare(box("serviceSummary").text, serviceSetup.summary)
            verify(serviceSetup.summary.length > 0)
            box("settingsList").clipboardNote = "On this desktop Corvala sees only copies made in X11 applications"
            tryVerify(function() { return box("clipboardLimitation").mapToItem(row, 0, 0).y >= row.height })
            box("settingsList").clipboardNote = ""
            verify(box("startOnLogin").mapToItem(row, 0, 0).y >= row.height)
            // From the title bar, Tab goes to the row before any option.
            box("settingsActionBar").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(row.activeFocus, "Tab reaches another control before the service row")
            mouseClick(row)
            compare(spy.count, 1)
            keyClick(Qt.Key_Return)
            compare(spy.count, 2)
        }

        Component {
            id: spyComponent

            SignalSpy {}
        }
    }
}
