// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtTest 1.2
import "qrc:/qml/history"

Item {
    id: scene

    width: 300
    height: 364

    Component {
        id: spyComponent

        SignalSpy {}
    }

    Component {
        id: fragmentComponent

        HistoryScreen {
            anchors.fill: parent
            model: historyFixture.model
        }
    }

    TestCase {
        id: testCase

        property var fragment

        name: "HistoryScreen"
        when: windowShown

        function item(name) {
            var found = findChild(fragment, name)
            verify(found, name)
            return found
        }

        function list() {
            return item("historyList")
        }

        // The row's menu, opened from its handle.
        function openMenu(index) {
            var view = list()
            view.positionViewAtIndex(index, ListView.Contain)
            view.currentIndex = index
            var handle = findChild(view.currentItem, "menuHandle")
            mouseClick(handle)
            verify(item("rowMenu").visible)
        }

        function init() {
            historyFixture.clear()
            historyFixture.model.filter = ""
            fragment = createTemporaryObject(fragmentComponent, scene)
        }

        function test_emptyState() {
            var empty = item("emptyText")
            verify(empty.visible)
            verify(empty.text.indexOf("No links yet") === 0)
            verify(!item("clearHistoryButton").visible)
            compare(list().count, 0)
        }

        function test_rowsNewestFirst() {
            historyFixture.add("https://example.com/older/a/rather/long/path/that/cannot/fit/in/one/row/at/all", "https://bit.ly/older", 300)
            historyFixture.add("https://example.com/newer", "https://bit.ly/newer", 0)
            var view = list()
            tryCompare(view, "count", 2)
            verify(!item("emptyText").visible)
            view.currentIndex = 0
            compare(findChild(view.currentItem, "shortText").text, "https://bit.ly/newer")
            compare(findChild(view.currentItem, "timeText").text, "just now")
            view.currentIndex = 1
            var longText = findChild(view.currentItem, "longText")
            compare(longText.elide, Text.ElideMiddle)
            verify(longText.truncated)
            compare(findChild(view.currentItem, "timeText").text, "5 min ago")
        }

        function test_searchFiltersAsYouType_data() {
            return [
                { tag: "long link", text: "page/1", count: 11 }, // 1, 10..19
                { tag: "short link", text: "bit.ly/1", count: 11 },
                { tag: "case", text: "EXAMPLE.COM/PAGE/7", count: 1 },
                { tag: "nothing", text: "nowhere", count: 0 }
            ]
        }

        function test_searchFiltersAsYouType(data) {
            historyFixture.fill(20)
            tryCompare(list(), "count", 20)
            var field = item("searchField")
            mouseClick(field)
            for (var i = 0; i < data.text.length; ++i)
                keyClick(data.text[i])
            compare(field.text, data.text)
            tryCompare(list(), "count", data.count)
            compare(item("emptyText").visible, data.count === 0)
            if (data.count === 0)
                compare(item("emptyText").text, "No shortened link contains these words.")
        }

        // The times are relative to now and follow it while the screen shows; hidden, no timer runs.
        function test_timesRefreshWhileShown() {
            historyFixture.add("https://example.com/a", "https://bit.ly/a", 58)
            tryCompare(list(), "count", 1)
            list().forceLayout()
            var time = findChild(list().itemAtIndex(0), "timeText")
            compare(time.text, "just now")
            var refresh = item("timeRefresh")
            verify(refresh.running)
            compare(refresh.interval, 30000)
            refresh.interval = 200
            tryCompare(time, "text", "1 min ago", 5000)
            fragment.visible = false
            verify(!refresh.running)
        }

        function test_rowMenu_data() {
            return [
                { tag: "copy short link", entry: "copyShortItem", clipboard: "https://bit.ly/1", rows: 3 },
                { tag: "copy original link", entry: "copyLongItem", clipboard: "https://example.com/page/1", rows: 3 },
                { tag: "delete", entry: "deleteItem", clipboard: "", rows: 2 }
            ]
        }

        function test_rowMenu(data) {
            historyFixture.fill(3)
            tryCompare(list(), "count", 3)
            openMenu(1)
            var before = historyFixture.clipboardText()
            mouseClick(item(data.entry))
            verify(!item("rowMenu").visible)
            compare(historyFixture.clipboardText(), data.clipboard.length > 0 ? data.clipboard : before)
            // The row says it was copied from, where its time was.
            if (data.clipboard.length > 0)
                compare(findChild(list().itemAtIndex(1), "timeText").text, "Copied")
            tryCompare(list(), "count", data.rows)
            compare(historyFixture.count(), data.rows)
            if (data.entry === "deleteItem") {
                list().currentIndex = 1
                compare(findChild(list().currentItem, "shortText").text, "https://bit.ly/0")
            }
        }

        // A right click on the row, away from its handle, opens the same menu.
        function test_rightClickOpensTheMenu() {
            historyFixture.fill(2)
            tryCompare(list(), "count", 2)
            list().currentIndex = 1
            var row = findChild(list().currentItem, "rowArea")
            mouseClick(row, 20, row.height / 2, Qt.RightButton)
            verify(item("rowMenu").visible)
            mouseClick(item("copyShortItem"))
            compare(historyFixture.clipboardText(), "https://bit.ly/0")
        }

        function test_qrCode() {
            historyFixture.add("https://example.com/a", "https://bit.ly/qr", 0)
            tryCompare(list(), "count", 1)
            openMenu(0)
            mouseClick(item("showQrItem"))
            var overlay = item("qrOverlay")
            verify(overlay.visible)
            var image = item("qrImage")
            tryCompare(image, "status", Image.Ready)
            var source = image.source.toString()
            compare(source.substring(0, 11), "image://qr/")
            compare(decodeURIComponent(source.substring(11)), "https://bit.ly/qr")
            verify(!image.smooth)
            // At each scale factor the code is drawn in whole pixels per module.
            for (var scale = 1; scale <= 3; ++scale)
                verify(historyFixture.codeIsSharp("https://bit.ly/qr", image.width * scale), "scale " + scale)
            // The code as an image on the clipboard; a cancelled save says nothing.
            var notices = createTemporaryObject(spyComponent, testCase, { target: fragment, signalName: "notice" })
            mouseClick(item("copyQrImage"))
            compare(notices.count, 1)
            compare(notices.signalArguments[0][0], "QR code copied as an image")
            verify(historyFixture.clipboardHasImage())
            mouseClick(item("saveQrImage"))
            compare(notices.count, 1)
            mousePress(fragment, 5, fragment.height - 5)
            verify(!overlay.visible)
        }

        function test_clearAsksOnce() {
            historyFixture.fill(5)
            tryCompare(list(), "count", 5)
            var clear = item("clearHistoryButton")
            verify(clear.visible)
            mouseClick(clear)
            verify(item("clearConfirmation").visible)
            mouseClick(item("cancelClearButton"))
            verify(!item("clearConfirmation").visible)
            compare(historyFixture.count(), 5)
            mouseClick(clear)
            mouseClick(item("confirmClearButton"))
            tryCompare(list(), "count", 0)
            compare(historyFixture.count(), 0)
            verify(item("emptyText").visible)
        }

        // Ten thousand rows: pages are read as the list moves, and the keyboard reaches the end.
        function test_tenThousandRows() {
            historyFixture.fill(10000)
            var view = list()
            tryVerify(function() { return view.count > 0 })
            verify(view.count <= 200, "rows read at first: " + view.count)
            verify(item("historyScrollBar").visible)
            view.forceActiveFocus()
            view.currentIndex = 0
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(view.currentIndex, 2)
            compare(findChild(view.currentItem, "shortText").text, "https://bit.ly/9997")
            // The keyboard moves the view with the current row.
            for (var i = 0; i < 10; ++i)
                keyClick(Qt.Key_Down)
            verify(view.contentY > 0)
            verify(item("historyScrollBar").position > 0)
            // Scrolled to the end again and again: each time the next page is read.
            while (view.count < 10000) {
                var count = view.count
                view.positionViewAtEnd()
                tryVerify(function() { return view.count > count }, 5000, "after " + count)
            }
            view.positionViewAtEnd()
            view.currentIndex = view.count - 1
            compare(findChild(view.currentItem, "shortText").text, "https://bit.ly/0")
            var bar = item("historyScrollBar")
            verify(bar.position + bar.size > 0.99, "scroll bar at " + bar.position)
            historyFixture.clear()
        }
    }
}
