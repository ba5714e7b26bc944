// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.2
import QtTest 1.2
import "qrc:/qml"
import "Contrast.js" as Contrast
import "Grab.js" as Grab

Item {
    id: scene

    width: 100
    height: 100

    Component {
        id: popupComponent

        NotificationPopup {
            // Records, at each signal, whether the card was still shown.
            property var events: []

            onActionClicked: events.push("actionClicked shown=" + visible)
            onCloseClicked: events.push("closeClicked shown=" + visible)
        }
    }

    // Lays out a text as plain characters, the way the card must show every message.
    Text {
        id: plainReference

        visible: false
        textFormat: Text.PlainText
    }

    TestCase {
        id: testCase

        property var popup

        name: "NotificationPopup"
        when: windowShown

        function part(name) {
            var found = findChild(popup, name)
            verify(found, name)
            return found
        }

        function init() {
            popup = createTemporaryObject(popupComponent, testCase)
        }

        function test_cardHeight_data() {
            return [
                { tag: "without action", actionText: "", link: "", extra: 0 },
                { tag: "with action", actionText: "Install", link: "", extra: 30 + 23 },
                { tag: "with link and action", actionText: "Undo", link: "https://s.example/a1", extra: 16 + 30 + 23 },
                { tag: "with link only", actionText: "", link: "https://example.com/long", extra: 16 }
            ]
        }

        function test_cardHeight(data) {
            popup.link = data.link
            popup.open("Your link has been shortened successfully", data.actionText)
            tryCompare(popup, "visible", true)
            var title = part("title")
            var message = part("messageItem")
            compare(part("actionButton").visible, data.actionText.length > 0)
            compare(part("linkItem").visible, data.link.length > 0)
            if (data.link.length > 0)
                verify(part("actionButton").y >= part("linkItem").y + part("linkItem").height)
            compare(part("wndContent").height, Math.ceil(16 + title.height + 5 + message.height + 16 + data.extra))
            // The shadow's margin surrounds the card; the window follows the card.
            compare(popup.height, part("wndContent").height + 2 * 10)
            // Neither a tray icon nor a panel here: the top right of the work area, 20 in.
            compare(popup.x, Screen.desktopAvailableWidth - popup.width - 20)
            compare(popup.y, 20)
        }

        // The card rounds its own corners (radius 5) and runs from one accent colour to the other.
        function test_cardCornersAndGradient_data() {
            return [
                { tag: "success", kind: "success", start: "#1f63c9", end: "#3452d1" },
                { tag: "information", kind: "information", start: "#546e7a", end: "#455a64" },
                { tag: "error", kind: "error", start: "#c62828", end: "#a52a2a" }
            ]
        }

        function test_cardCornersAndGradient(data) {
            popup.kind = data.kind
            popup.open("Your link has been shortened successfully", "")
            tryCompare(popup, "visible", true)
            var card = part("wndContent")
            var image = Grab.grab(testCase, grabPixels, card)
            var right = image.width - 1
            var bottom = image.height - 1
            for (var corner of [[0, 0], [right, 0], [0, bottom], [right, bottom]])
                verify(Grab.showsLittleOf(image.pixel(corner[0], corner[1]), corner[0] === 0 ? data.start : data.end), "corner " + corner)
            // Along the left and right edges, clear of the logo and the close button.
            verify(Grab.isColor(image.pixel(0, bottom - 5), data.start), "" + image.pixel(0, bottom - 5))
            verify(Grab.isColor(image.pixel(right, bottom - 5), data.end), "" + image.pixel(right, bottom - 5))
            var middle = image.pixel(Math.round(right / 2), bottom - 5)
            var start = Grab.rgb(data.start)
            var end = Grab.rgb(data.end)
            fuzzyCompare(middle.r, (start.r + end.r) / 2, 2 / 255)
            fuzzyCompare(middle.g, (start.g + end.g) / 2, 2 / 255)
            fuzzyCompare(middle.b, (start.b + end.b) / 2, 2 / 255)
        }

        function test_longMessageWraps() {
            popup.open("A message long enough that it cannot fit into one line of the card at all", "")
            var message = part("messageItem")
            compare(message.width, 240)
            verify(message.lineCount > 1)
            compare(message.height, 16 * message.lineCount)
        }

        function test_markupIsShownAsText_data() {
            return [
                { tag: "markup that renders nothing", text: "<b></b><i></i>" },
                { tag: "remote image", text: "<img src=\"http://127.0.0.1:9/i.png\">" },
                { tag: "forged title", text: "<font size=\"7\">Update found</font>" },
                { tag: "entity", text: "a &amp; b" }
            ]
        }

        function test_markupIsShownAsText(data) {
            popup.open(data.text, "<b>Go</b>")
            tryCompare(popup, "visible", true)
            var message = part("messageItem")
            compare(message.text, data.text)
            plainReference.font = message.font
            plainReference.width = message.width
            plainReference.wrapMode = message.wrapMode
            plainReference.text = data.text
            compare(message.lineCount, plainReference.lineCount)
            compare(message.contentWidth, plainReference.contentWidth)
            verify(message.contentWidth > 0)
            // The button label comes from the notification too.
            var label = part("actionLabel")
            plainReference.font = label.font
            plainReference.width = -1
            plainReference.wrapMode = Text.NoWrap
            plainReference.text = "<b>Go</b>"
            compare(label.contentWidth, plainReference.contentWidth)
        }

        function test_longMessageStaysWithinFourLines_data() {
            return [
                { tag: "many words", text: new Array(200).join("word ") },
                { tag: "one endless link", text: "https://example.com/" + new Array(2000).join("x") },
                { tag: "many lines", text: new Array(50).join("line\n") }
            ]
        }

        function test_longMessageStaysWithinFourLines(data) {
            popup.open(data.text, "")
            tryCompare(popup, "visible", true)
            var message = part("messageItem")
            compare(message.lineCount, 4)
            verify(message.truncated)
            compare(message.height, 4 * 16)
            verify(message.contentWidth <= message.width)
        }

        function test_signalOrder_data() {
            return [
                { tag: "action button", button: "actionButton", events: ["actionClicked shown=true"] },
                { tag: "close button", button: "closeBtn", events: ["closeClicked shown=false"] }
            ]
        }

        function test_signalOrder(data) {
            popup.open("Update found", "Install")
            tryCompare(popup, "visible", true)
            mouseClick(part(data.button))
            compare(popup.events, data.events)
            verify(!popup.visible)
        }

        // A card with an action runs it wherever it is clicked, unless only its button may; one without
        // ignores the click.
        function test_cardClick_data() {
            return [
                { tag: "with action", actionText: "Choose service", cardClickable: true, events: ["actionClicked shown=true"], shown: false },
                { tag: "without action", actionText: "", cardClickable: true, events: [], shown: true },
                { tag: "button only", actionText: "Undo", cardClickable: false, events: [], shown: true }
            ]
        }

        function test_cardClick(data) {
            popup.cardClickable = data.cardClickable
            popup.open("No access token is configured for the shortening service. Choose a service in Settings.", data.actionText)
            tryCompare(popup, "visible", true)
            var card = part("cardArea")
            // Bottom right: away from the action button and the close button.
            mouseClick(card, card.width - 10, card.height - 8)
            compare(popup.events, data.events)
            compare(popup.visible, data.shown)
        }

        // One line whatever the link's length; a long one keeps both its ends.
        function test_linkLine_data() {
            return [
                { tag: "short", link: "https://s.example/a1", truncated: false },
                { tag: "long", link: "https://example.com/" + "segment/".repeat(20) + "end", truncated: true }
            ]
        }

        function test_linkLine(data) {
            popup.link = data.link
            popup.open("Your link has been shortened successfully", "Undo")
            tryCompare(popup, "visible", true)
            var link = part("linkItem")
            verify(link.visible)
            compare(link.text, data.link)
            compare(link.lineCount, 1)
            compare(link.height, 16)
            compare(link.truncated, data.truncated)
            verify(link.x + link.width <= part("wndContent").width)
            compare(link.elide, Text.ElideMiddle)
        }

        function test_openAgainReplacesTexts() {
            popup.open("First", "Install")
            tryCompare(popup, "visible", true)
            popup.open("Second", "")
            compare(popup.message, "Second")
            verify(!part("actionButton").visible)
            verify(popup.visible)
            popup.close()
            verify(!popup.visible)
            compare(popup.message, "Second")
        }

        function test_errorLooksApart() {
            popup.open("Shortened", "")
            var success = { heading: popup.heading, accent: popup.accentStart.toString() }
            popup.heading = "Shortening error"
            popup.kind = "error"
            popup.open("Connection refused", "")
            compare(part("title").text, "Shortening error")
            verify(!Qt.colorEqual(popup.accentStart, success.accent))
            verify(!Qt.colorEqual(popup.accentEnd, success.accent))
            compare(success.heading, "Corvala")
        }

        // Every text of both kinds of card reads at 4.5:1 or better on whatever lies under it.
        function test_textContrast_data() {
            return [
                { tag: "success", kind: "success" },
                { tag: "information", kind: "information" },
                { tag: "error", kind: "error" }
            ]
        }

        function test_textContrast(data) {
            popup.kind = data.kind
            popup.open("Message", "Update")
            var pairs = []
            for (var accent of [popup.accentStart, popup.accentEnd]) {
                pairs.push(["title", part("title").color, accent])
                pairs.push(["message", part("messageItem").color, accent])
            }
            // The action's label sits on the button's own white pill.
            pairs.push(["action", part("actionLabel").color, Qt.rgba(1, 1, 1, 1)])
            for (var pair of pairs) {
                var ratio = Contrast.ratio(pair[1], 1, pair[2])
                verify(ratio >= 4.5, pair[0] + " on " + pair[2] + ": " + ratio.toFixed(2))
            }
        }

        function test_hoverHoldsTheCard() {
            popup.open("Message", "")
            tryCompare(popup, "visible", true)
            verify(!popup.hovered)
            mouseMove(part("wndContent"), 40, 20)
            tryCompare(popup, "hovered", true)
        }

        // A card closed under the pointer holds nothing of that pointer: the next one, shown with
        // the pointer elsewhere, is not hovered until the pointer comes back.
        function test_hoverEndsWhenTheCardHides_data() {
            return [
                { tag: "close button", button: "closeBtn" },
                { tag: "action button", button: "actionButton" }
            ]
        }

        function test_hoverEndsWhenTheCardHides(data) {
            popup.open("Message", "Install")
            tryCompare(popup, "visible", true)
            mouseMove(part("wndContent"), 40, 20)
            tryCompare(popup, "hovered", true)
            mouseClick(part(data.button))
            verify(!popup.visible)
            verify(!popup.hovered)
            popup.open("Next message", "")
            tryCompare(popup, "visible", true)
            verify(!popup.hovered)
            mouseMove(part("wndContent"), 40, 20)
            tryCompare(popup, "hovered", true)
        }
    }
}
