// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import net.corvala 1.0
import net.corvala.test 1.0
import "qrc:/qml/service"

Item {
    id: scene

    // The screen's place in the window: 468 less the header, the footer and its border.
    width: 300
    height: 320

    Component {
        id: setupComponent

        TestServiceSetup {}
    }

    Component {
        id: fragmentComponent

        ServiceScreen {
            anchors.fill: parent
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    TestCase {
        id: testCase

        property var setup
        property var fragment

        name: "ServiceScreen"
        when: windowShown

        function part(name) {
            var found = findChild(fragment, name)
            verify(found, name)
            return found
        }

        function input(fieldName) {
            return part(fieldName).input
        }

        function init() {
            scene.height = 320
            Settings.serviceKind = ""
            Settings.serviceUrl = ""
            Settings.serviceDomain = ""
            // Outlives the screen of its test, which is destroyed first.
            if (setup)
                setup.destroy()
            setup = setupComponent.createObject(testCase)
            fragment = createTemporaryObject(fragmentComponent, scene, { setup: setup })
            tryVerify(function () { return setup.ready })
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function typeInto(fieldName, text) {
            var field = input(fieldName)
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(text)
            keyClick(Qt.Key_Return)
        }

        function test_fieldsPerService_data() {
            return [
                { tag: "Bitly", kind: "bitly", server: false, key: true, domain: true, hosts: false, summary: "Bitly" },
                { tag: "Shlink", kind: "shlink", server: true, key: true, domain: false, hosts: false, summary: "Shlink" },
                { tag: "YOURLS", kind: "yourls", server: true, key: true, domain: false, hosts: false, summary: "YOURLS" },
                { tag: "Kutt", kind: "kutt", server: true, key: true, domain: false, hosts: false, summary: "Kutt" },
                { tag: "is.gd", kind: "isgd", server: false, key: false, domain: false, hosts: true, summary: "is.gd" }
            ]
        }

        function test_fieldsPerService(data) {
            setup.kind = data.kind
            compare(part("kindBox").displayText, data.summary)
            compare(part("serverField").visible, data.server)
            compare(part("keyField").visible, data.key)
            compare(part("domainField").visible, data.domain)
            compare(part("hostChoice").visible, data.hosts)
            compare(setup.summary, data.summary)
            compare(Settings.serviceKind, data.kind)
            // Everything fits the width of the window.
            verify(part("kindBox").width <= scene.width - 2 * 24)
        }

        function test_choiceByKeyboardAndMouse() {
            var box = part("kindBox")
            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(setup.kind, "shlink")
            keyClick(Qt.Key_Down)
            compare(setup.kind, "yourls")

            // Opened from the keyboard: a mouse press opens the list and its release may land on it.
            keyClick(Qt.Key_Space)
            tryCompare(box.popup, "opened", true)
            var list = box.popup.contentItem
            var isgd = list.itemAtIndex(4)
            verify(isgd)
            mouseClick(isgd)
            compare(setup.kind, "isgd")
            tryCompare(box.popup, "visible", false)
        }

        // is.gd offers its twin v.gd; the choice is the server address, which the row then names.
        function test_isgdOffersVgd() {
            setup.kind = "isgd"
            var box = part("hostBox")
            compare(box.displayText, "is.gd")
            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(box.displayText, "v.gd")
            compare(setup.url, "https://v.gd")
            compare(Settings.serviceUrl, "https://v.gd")
            compare(setup.summary, "is.gd · v.gd")
            keyClick(Qt.Key_Up)
            compare(setup.url, "https://is.gd")
            compare(setup.summary, "is.gd")
            // Another service's server field is not is.gd's choice.
            setup.kind = "shlink"
            verify(!part("hostChoice").visible)
        }

        function test_serverValidatedAsTyped() {
            setup.kind = "shlink"
            var field = part("serverField")
            var problem = findChild(field, "problem")
            verify(!problem.visible)
            input("serverField").forceActiveFocus()
            typeText("ftp://s.example.org")
            verify(problem.visible)
            compare(problem.text, setup.checkServerUrl("ftp://s.example.org"))
            verify(problem.text.length > 0)
            // Enter with a rejected address stores nothing.
            keyClick(Qt.Key_Return)
            compare(setup.url, "")

            typeInto("serverField", "https://s.example.org")
            verify(!problem.visible)
            compare(setup.url, "https://s.example.org")
            compare(Settings.serviceUrl, "https://s.example.org")
            compare(setup.summary, "Shlink · s.example.org")
        }

        // A key that arrives (from the keyring, or committed) leaves the server being typed alone.
        function test_typingSurvivesOtherChanges() {
            setup.kind = "shlink"
            input("serverField").forceActiveFocus()
            typeText("https://s.exa")
            setup.key = "arrived0key"
            compare(input("serverField").text, "https://s.exa")
            compare(input("keyField").text, "arrived0key")
        }

        function test_keyMaskedWithShowHide() {
            var field = part("keyField")
            var reveal = findChild(field, "revealButton")
            compare(input("keyField").echoMode, TextInput.Password)
            verify(reveal.visible)
            typeInto("keyField", "typed0key")
            compare(setup.key, "typed0key")

            mouseClick(reveal)
            compare(input("keyField").echoMode, TextInput.Normal)
            compare(input("keyField").displayText, "typed0key")
            // The button is in the Tab order and Return presses it.
            reveal.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(input("keyField").echoMode, TextInput.Password)
            verify(input("keyField").displayText !== "typed0key")

            // Coming back to the screen hides the key again.
            mouseClick(reveal)
            fragment.visible = false
            fragment.visible = true
            compare(input("keyField").echoMode, TextInput.Password)
        }

        function test_noKeyringKeepsKeyInMemory() {
            // The test runs without a session bus: no keyring answers.
            verify(!setup.keyringAvailable)
            var note = findChild(part("keyField"), "note")
            verify(note.visible)
            compare(note.text, "No keyring is available: the key is kept until Corvala quits")
        }

        function test_pinnedFieldsReadOnly_data() {
            return [
                { tag: "kind", pin: ["shlink", "", "", ""], kind: true, server: false, key: false },
                { tag: "kind and server", pin: ["shlink", "https://pinned.example.org", "", ""], kind: true, server: true, key: false },
                { tag: "everything", pin: ["shlink", "https://pinned.example.org", "", "pinned0key"], kind: true, server: true, key: true }
            ]
        }

        function test_pinnedFieldsReadOnly(data) {
            setup.pin(data.pin[0], data.pin[1], data.pin[2], data.pin[3])
            tryVerify(function () { return setup.ready })
            var box = part("kindBox")
            compare(!box.enabled, data.kind)
            compare(part("kindPinnedNote").visible, data.kind)
            compare(part("kindPinnedNote").text, "Set by the system administrator")

            var server = part("serverField")
            compare(input("serverField").readOnly, data.server)
            compare(input("serverField").activeFocusOnTab, !data.server)
            compare(findChild(server, "pinnedNote").visible, data.server)
            compare(findChild(server, "pinnedNote").text, "Set by the system administrator")
            if (data.server)
                compare(input("serverField").text, "https://pinned.example.org")

            var key = part("keyField")
            compare(input("keyField").readOnly, data.key)
            compare(findChild(key, "pinnedNote").visible, data.key)
            compare(findChild(key, "revealButton").visible, !data.key)
            if (data.key) {
                // The pinned key itself never reaches the screen.
                compare(input("keyField").text, "")
                compare(setup.key, "")
                verify(!findChild(key, "note").visible)
            }
            // A pinned value is not changed from the screen.
            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(setup.kind, "shlink")
        }

        // Each service with a key says where it is made, with a link to that page.
        function test_keyHint_data() {
            return [
                { tag: "bitly", kind: "bitly", server: "", text: "Make a token in Bitly's settings, under API", url: "https://app.bitly.com/settings/api/" },
                { tag: "shlink", kind: "shlink", server: "https://s.example.org", text: "Make a key on your server with shlink api-key:generate", url: "https://shlink.io/documentation/api-docs/authentication/" },
                { tag: "yourls on the user's server", kind: "yourls", server: "https://y.example.org/", text: "Find the signature token in your admin area, under Tools", url: "https://y.example.org/admin/tools.php" },
                { tag: "kutt", kind: "kutt", server: "https://kutt.it", text: "Make a key in Kutt's settings", url: "https://kutt.it/settings" },
                { tag: "is.gd needs none", kind: "isgd", server: "", text: "", url: "" }
            ]
        }

        function test_keyHint(data) {
            setup.kind = data.kind
            if (data.server.length > 0)
                setup.url = data.server
            var hint = part("keyHint")
            compare(hint.visible, data.text.length > 0)
            compare(hint.text, data.text)
            compare(hint.place.url, data.url)
        }

        function test_testResultInline() {
            var button = part("testButton")
            var result = part("testResult")
            verify(!result.visible)
            setup.replyStatus = 200
            setup.replyBody = '{"long_url": "https://example.com/", "link": "https://bit.ly/3xTest"}'
            input("keyField").forceActiveFocus()
            // Not yet committed: the test commits and uses what the screen shows.
            typeText("screen0key")
            mouseClick(button)
            tryCompare(result, "text", "Works: https://bit.ly/3xTest")
            verify(Qt.colorEqual(result.color, "#384c6f"))
            verify(result.visible)
            compare(setup.lastAuthorization, "Bearer screen0key")
            // Typing in a field makes the result stale: it goes at the first key.
            input("keyField").forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            compare(result.text, "")
            verify(!result.visible)
            typeText("y")

            // The service's own error, by keyboard this time.
            setup.replyStatus = 403
            setup.replyBody = '{"message": "FORBIDDEN"}'
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(result, "text", "Failed: The shortening service refused the access key. The service said: FORBIDDEN")
            verify(Qt.colorEqual(result.color, "#e0474c"))
            compare(setup.requestCount, 2)
        }

        // A long error in a short screen (scale 2 on a small desktop) wraps inside the screen and is
        // scrolled into sight whole, with a bar that says the screen scrolls.
        function test_longTestResultInSight_data() {
            return [
                { tag: "words", message: "The access token given does not belong to any account of this service, or it was revoked; sign in and make a new one in the settings of your account" },
                { tag: "one long word", message: "INVALID_ACCESS_TOKEN_" + "X".repeat(120) }
            ]
        }

        function test_longTestResultInSight(data) {
            scene.height = 220
            var scroller = part("serviceScroller")
            var indicator = part("serviceScrollIndicator")
            var result = part("testResult")
            setup.replyStatus = 403
            setup.replyBody = JSON.stringify({ message: data.message })
            input("keyField").forceActiveFocus()
            typeText("wrong0key")
            // Below the screen's edge: the keyboard brings it into sight.
            part("testButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            // The service's words may come shortened.
            tryVerify(function () { return result.text.indexOf(data.message.slice(0, 20)) >= 0 })
            verify(result.text.length > 120)
            // Every line within the screen's width, nothing cut off at its end.
            verify(result.contentWidth <= result.width, "text " + result.contentWidth + " wide in " + result.width)
            verify(result.mapToItem(fragment, result.width, 0).x <= fragment.width)
            tryVerify(function () {
                var bottom = result.mapToItem(scroller, 0, result.height).y
                return bottom <= scroller.height && bottom > 0
            }, 2000, "the result's end is in sight")
            verify(indicator.visible)
        }

        function test_backControl() {
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "back" })
            var bar = part("serviceActionBar")
            mouseClick(bar, bar.width - 10, bar.height / 2)
            compare(spy.count, 1)
            bar.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(spy.count, 2)
        }

        // A text typed and left by a way that moves no focus is committed all the same: the
        // screen never shows a value the application does not use.
        function test_typedTextCommittedOnLeaving_data() {
            return [
                { tag: "key, Back clicked", kind: "bitly", field: "keyField", text: "typed0key", leave: "backClick", property: "key" },
                { tag: "key, Back by keyboard", kind: "bitly", field: "keyField", text: "typed0key", leave: "backKey", property: "key" },
                { tag: "server, Back clicked", kind: "shlink", field: "serverField", text: "https://s.example.org", leave: "backClick", property: "url" },
                { tag: "domain, Back clicked", kind: "bitly", field: "domainField", text: "sho.rt", leave: "backClick", property: "domain" },
                { tag: "key, Test clicked", kind: "bitly", field: "keyField", text: "typed0key", leave: "test", property: "key" }
            ]
        }

        function test_typedTextCommittedOnLeaving(data) {
            setup.kind = data.kind
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "back" })
            input(data.field).forceActiveFocus()
            typeText(data.text)
            compare(setup[data.property], "")
            var bar = part("serviceActionBar")
            if (data.leave === "backClick") {
                mouseClick(bar, bar.width - 10, bar.height / 2)
                compare(spy.count, 1)
            } else if (data.leave === "backKey") {
                // The bar takes the focus from the field, which commits on leaving.
                bar.forceActiveFocus()
                keyClick(Qt.Key_Return)
                compare(spy.count, 1)
            } else {
                mouseClick(part("testButton"))
                tryCompare(setup, "requestCount", 1)
            }
            compare(setup[data.property], data.text)
        }

        // Enter commits the key field and stays in it: "Show" is not pressed, nothing else moves.
        function test_enterInFieldPressesNothingElse_data() {
            return [
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter }
            ]
        }

        function test_enterInFieldPressesNothingElse(data) {
            var spy = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "back" })
            var field = input("keyField")
            field.forceActiveFocus()
            typeText("typed0key")
            keyClick(data.key)
            compare(setup.key, "typed0key")
            verify(!part("keyField").revealed)
            compare(field.echoMode, TextInput.Password)
            verify(field.activeFocus)
            compare(spy.count, 0)
            compare(setup.requestCount, 0)
        }

        // Tab walks the screen in reading order and reaches the Test button.
        // Another service is kept for the patterns, made the default again and removed.
        function test_otherServicesForPatterns() {
            setup.kind = "bitly"
            typeInto("keyField", "bitly-key")
            verify(!findChild(fragment, "useService"))
            part("addService").clicked()
            compare(setup.kind, "shlink")
            compare(setup.configured.length, 2)
            compare(setup.configured[1].summary, "Bitly")
            compare(input("keyField").text, "")
            var use = part("useService")
            use.clicked()
            compare(setup.kind, "bitly")
            tryCompare(input("keyField"), "text", "bitly-key")
            compare(setup.configured[1].summary, "Shlink")
            part("removeService").clicked()
            compare(setup.configured.length, 1)
            verify(!findChild(fragment, "useService"))
        }

        function test_tabOrder() {
            setup.kind = "shlink"
            part("kindBox").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(input("serverField").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(input("keyField").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(findChild(part("keyField"), "revealButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part("testButton").activeFocus)
        }
    }
}
