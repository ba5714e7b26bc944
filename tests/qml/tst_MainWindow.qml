// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Window 2.2
import QtTest 1.2
import net.corvala 1.0
import "Contrast.js" as Contrast
import "Grab.js" as Grab

Item {
    id: scene

    width: 100
    height: 100

    TestCase {
        id: testCase

        property var wnd

        name: "MainWindow"
        when: windowShown

        function part(name) {
            var found = findChild(wnd.contentItem, name)
            verify(found, name)
            return found
        }

        function clickAt(name) {
            var item = part(name)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function showActive() {
            wnd.showFromTray(Qt.rect(900, 0, 24, 24))
            wnd.requestActivate()
            tryCompare(wnd, "active", true)
        }

        function init() {
            while (Settings.patternStrings.length > 0)
                Settings.removePattern(Settings.patternStrings[0])
            Settings.shorteningEnabled = true
            Settings.windowHeight = 0
            // No parent: a window inside the test window would count as active with it.
            wnd = createTemporaryObject(Qt.createComponent("qrc:/qml/main.qml"), null)
            verify(wnd)
        }

        // Where no browser can be started (the test's platform has none), the window says so
        // rather than doing nothing: for Donate and for a short link of the history.
        function test_saysWhenNoBrowserStarts() {
            showActive()
            var notice = part("windowNotice")
            verify(!notice.visible)
            clickAt("donateButton")
            verify(notice.visible)
            compare(part("noticeText").text, "No web browser could be started to open " + donationPageUrl)
            verify(!historyModel.open("https://bit.ly/3xOpen"))
            compare(part("noticeText").text, "No web browser could be started to open https://bit.ly/3xOpen")
        }

        function test_startsHidden() {
            verify(!wnd.visible)
            compare(wnd.currentScreen, "patterns")
            // No text field exists to ask the clipboard's owner at every copy while hidden.
            verify(!findChild(wnd.contentItem, "patternsScreen"))
            // The card is a window of its own, loaded at the first card.
            verify(!findChild(wnd.contentItem, "notification"))
        }

        function availableArea() {
            return Qt.rect(0, 0, Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
        }

        function verifyInside(area) {
            verify(wnd.x >= area.x && wnd.x + wnd.width <= area.x + area.width, "x " + wnd.x)
            verify(wnd.y >= area.y && wnd.y + wnd.height <= area.y + area.height, "y " + wnd.y)
        }

        // The window opens beside the icon, wherever it was left before, and inside the screen.
        function test_showFromTrayOpensBesideTheIcon_data() {
            return [
                { tag: "icon at the top left", icon: Qt.rect(0, 0, 24, 24), x: 0 },
                { tag: "icon at the top right", icon: Qt.rect(776, 0, 24, 24), x: 800 - 360 }
            ]
        }

        function test_showFromTrayOpensBesideTheIcon(data) {
            compare(availableArea(), Qt.rect(0, 0, 800, 600))
            compare(wnd.width, 360)
            wnd.x = 123
            wnd.y = 45
            wnd.showFromTray(data.icon)
            verify(wnd.visible)
            compare(wnd.visibility, Window.Windowed)
            compare(wnd.x, data.x)
            compare(wnd.y, 24)
            verifyInside(availableArea())
        }

        function test_hidesOnDeactivation() {
            showActive()
            scene.Window.window.requestActivate()
            tryCompare(wnd, "visible", false)
        }

        function test_screenSurvivesHideAndShow() {
            showActive()
            clickAt("settingsButton")
            verify(part("settingsScreen").visible)
            verify(!part("patternsScreen").visible)
            wnd.close()
            verify(!wnd.visible)
            showActive()
            verify(part("settingsScreen").visible)
            verify(!findChild(wnd.contentItem, "patternsScreen"))
            var bar = part("settingsActionBar")
            mouseClick(bar, bar.width / 2, bar.height / 2)
            verify(part("patternsScreen").visible)
            verify(!part("settingsScreen").visible)
        }

        function built() {
            var names = ["patternsScreen", "settingsScreen", "serviceScreen", "historyScreen"]
            return names.filter(function (name) {
                return findChild(wnd.contentItem, name) !== null
            })
        }

        // A screen is built when it first shows and kept while the window is; the hidden window
        // drops them all, and shows again with the one it showed last.
        function test_screensBuiltWhenFirstShown() {
            showActive()
            compare(built(), ["patternsScreen"])
            clickAt("settingsButton")
            compare(built(), ["patternsScreen", "settingsScreen"])
            verify(!part("patternsScreen").visible)
            wnd.close()
            compare(built(), [])
            showActive()
            compare(built(), ["settingsScreen"])
            verify(part("settingsScreen").visible)
        }

        // Each screen's way back is one bar: Tab reaches it, it shows the focus ring, Enter goes back.
        function test_backBar_data() {
            return [
                { tag: "settings", screen: "settings", bar: "settingsActionBar", back: "patterns" },
                { tag: "service", screen: "service", bar: "serviceActionBar", back: "settings" },
                { tag: "history", screen: "history", bar: "historyActionBar", back: "patterns" }
            ]
        }

        function test_backBar(data) {
            wnd.currentScreen = data.screen
            showActive()
            var bar = part(data.bar)
            for (var i = 0; i < 20 && !bar.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(bar.activeFocus, "Tab never reached " + data.bar)
            verify(findChild(bar, "focusRing").visible)
            keyClick(Qt.Key_Return)
            compare(wnd.currentScreen, data.back)
        }

        // The screens, and their text fields, go with the hidden window and come back with it.
        function textInputsIn(item) {
            // TextInput and TextEdit, and the controls built on them, are the items that ask.
            var count = typeof item.canPaste === "boolean" ? 1 : 0
            for (var i = 0; i < item.children.length; ++i)
                count += textInputsIn(item.children[i])
            return count
        }

        // Hiding the window, which takes its screens away, still commits what a field holds.
        function test_typedKeyKeptWhenHidden() {
            wnd.showServiceScreen(Qt.rect(900, 0, 24, 24))
            wnd.requestActivate()
            tryCompare(wnd, "active", true)
            var setup = part("serviceScreen").setup
            var input = findChild(part("keyField"), "input")
            input.forceActiveFocus()
            var typed = "hidden0key"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed[i])
            compare(input.text, typed)
            wnd.close()
            verify(!wnd.visible)
            compare(setup.key, typed)
            setup.key = ""
        }

        function test_hiddenWindowHasNoTextField() {
            showActive()
            // The pattern editor's field is made at the first edit.
            compare(textInputsIn(wnd.contentItem), 0)
            part("actionBar").openForNew()
            verify(textInputsIn(wnd.contentItem) > 0)
            wnd.close()
            verify(!wnd.visible)
            compare(textInputsIn(wnd.contentItem), 0)
            showActive()
            part("actionBar").openForNew()
            verify(part("input"))
            verify(textInputsIn(wnd.contentItem) > 0)
        }

        // A button that shows only an icon says what it does while the pointer rests on it.
        function test_iconButtonsSayWhatTheyDo_data() {
            return [
                { tag: "quit", button: "exitButton", text: "Quit Corvala" },
                { tag: "settings", button: "settingsButton", text: "Settings" },
                { tag: "history", button: "historyButton", text: "History" },
                { tag: "close", button: "closeButton", text: "Close the window" }
            ]
        }

        function test_iconButtonsSayWhatTheyDo(data) {
            showActive()
            var button = part(data.button)
            // Loaded at the first rest of the pointer, with the control module it comes from.
            var tip = findChild(button, "toolTip")
            verify(tip)
            verify(!tip.item)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(function () {
                return tip.item && tip.item.ToolTip.toolTip.visible
            })
            compare(tip.item.ToolTip.text, data.text)
            mouseMove(part("footer"), 2, 2)
            tryVerify(function () {
                return !tip.item
            })
            verify(wnd.visible)
        }

        // Only close is drawn here: minimise and maximise would do nothing on this desktop.
        function test_systemBar() {
            showActive()
            verify(!part("minimizeButton").visible)
            verify(!part("restoreButton").visible)
            var bar = part("systemBar")
            compare(bar.implicitWidth, 32)
            // Left of the close button the press reaches the header, which only drags.
            mouseClick(bar, bar.width - 32 - 16, bar.height / 2)
            verify(wnd.visible)
            mouseClick(bar, bar.width - 16, bar.height / 2)
            verify(!wnd.visible)
        }

        // A press anywhere in the window while a row menu is open only closes the menu.
        // A row makes its menu at the menu's first opening: the window opens with none.
        function test_rowMenusMadeWhenOpened() {
            Settings.addPattern("one.example")
            Settings.addPattern("two.example")
            Settings.addPattern("three.example")
            showActive()
            var list = part("clipsListView")
            list.forceLayout()
            for (var i = 0; i < 3; ++i)
                compare(findChild(list.itemAtIndex(i), "popupMenu"), null)
            mouseClick(findChild(list.itemAtIndex(1), "itemMenuMouseArea"))
            tryCompare(findChild(list.itemAtIndex(1), "popupMenu"), "visible", true)
            compare(findChild(list.itemAtIndex(0), "popupMenu"), null)
            compare(findChild(list.itemAtIndex(2), "popupMenu"), null)
        }

        function test_interceptorClosesMenu() {
            Settings.addPattern("example.com")
            showActive()
            var list = part("clipsListView")
            list.forceLayout()
            var row = list.itemAtIndex(0)
            mouseClick(findChild(row, "itemMenuMouseArea"))
            var menu = findChild(row, "popupMenu")
            tryCompare(menu, "visible", true)
            compare(wnd.popupWnd, menu)
            verify(part("popupCloseInterceptor").enabled)
            clickAt("settingsButton")
            tryCompare(menu, "visible", false)
            compare(wnd.popupWnd, null)
            verify(!part("popupCloseInterceptor").enabled)
            verify(part("patternsScreen").visible)
            // With the menu gone, the same press reaches the button.
            clickAt("settingsButton")
            verify(part("settingsScreen").visible)
        }

        function test_switchWritesSetting() {
            showActive()
            clickAt("onOffSwitch")
            compare(Settings.shorteningEnabled, false)
            // The switch lies above the drag area: the press moved nothing.
            compare(part("onOffSwitch").checked, false)
            Settings.shorteningEnabled = true
            compare(part("onOffSwitch").checked, true)
        }

        function test_dragMovesWindow_data() {
            return [
                { tag: "within the screen", dx: 20, dy: 5, x: 120, y: 5 },
                { tag: "past the bottom right", dx: 2000, dy: 2000, x: 800 - 360, y: 600 - 528 },
                { tag: "past the top left", dx: -2000, dy: -2000, x: 0, y: 0 }
            ]
        }

        // The window follows the pointer but stays on the screen's available area.
        function test_dragMovesWindow(data) {
            showActive()
            wnd.x = 100
            wnd.y = 0
            var panel = part("logoPanel")
            mousePress(panel, 50, 40)
            mouseMove(panel, 50 + data.dx, 40 + data.dy)
            mouseRelease(panel, 50 + data.dx, 40 + data.dy)
            tryCompare(wnd, "x", data.x)
            tryCompare(wnd, "y", data.y)
            verifyInside(availableArea())
        }

        // Secondary texts read at 4.5:1 or better on the window's background, in the state
        // that dims them most.
        function test_secondaryTextContrast_data() {
            return [
                { tag: "empty-list hint", name: "placeholderText", property: "color", empty: true },
                { tag: "address placeholder", name: "input", property: "placeholderTextColor", editing: true },
                { tag: "address problem", name: "problemText", property: "color", editing: true },
                { tag: "row while shortening is off", name: "urlText", property: "color" },
                { tag: "inert setting", screen: "settings", name: "useShortenHotkey", child: "label", property: "color" },
                { tag: "no update source note", screen: "settings", name: "noUpdateSourceNote", property: "color" }
            ]
        }

        function test_secondaryTextContrast(data) {
            // The hint exists only while the list is empty, the editor's texts once it opens.
            if (!data.empty)
                Settings.addPattern("example.com")
            Settings.shorteningEnabled = false
            // The screens exist only while the window is shown, and only the one shown.
            wnd.currentScreen = data.screen || "patterns"
            showActive()
            if (data.editing)
                part("actionBar").openForNew()
            var item
            if (data.name === "urlText") {
                var list = part("clipsListView")
                list.forceLayout()
                item = findChild(list.itemAtIndex(0), "urlText")
            } else {
                item = part(data.name)
            }
            if (data.child)
                item = findChild(item, data.child)
            verify(item)
            var ratio = Contrast.ratio(item[data.property], Contrast.opacityOf(item, wnd.contentItem), wnd.backgroundColor)
            verify(ratio >= 4.5, "contrast " + ratio.toFixed(2))
        }

        // Opened from outside on the screen asked for, whichever was shown before.
        function test_showOnScreen_data() {
            return [
                { tag: "history", show: "showHistoryScreen", screen: "historyScreen", focused: true },
                { tag: "service", show: "showServiceScreen", screen: "serviceScreen", focused: false }
            ]
        }

        function test_showOnScreen(data) {
            wnd.currentScreen = "settings"
            wnd[data.show](Qt.rect(900, 0, 24, 24))
            verify(wnd.visible)
            // Only the screen shown is built.
            var screens = ["patternsScreen", "settingsScreen", "serviceScreen", "historyScreen"]
            for (var i = 0; i < screens.length; ++i) {
                var screen = findChild(wnd.contentItem, screens[i])
                if (screens[i] === data.screen)
                    verify(screen && screen.visible, screens[i])
                else
                    verify(!screen, screens[i])
            }
            if (data.focused) {
                tryCompare(wnd, "active", true)
                tryCompare(part(data.screen), "activeFocus", true)
            }
        }

        function test_escapeUndoesTheInnermostFirst() {
            Settings.addPattern("example.com")
            showActive()
            var actionBar = part("actionBar")
            actionBar.openForNew()
            keyClick(Qt.Key_Escape)
            verify(!actionBar.isEditorVisible)
            verify(wnd.visible)

            var list = part("clipsListView")
            list.forceLayout()
            list.forceActiveFocus()
            keyClick(Qt.Key_F10, Qt.ShiftModifier)
            var menu = findChild(list.itemAtIndex(0), "popupMenu")
            tryCompare(menu, "visible", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            verify(wnd.visible)
            // The offscreen platform activates the menu; the main window has the keyboard again.
            wnd.requestActivate()
            tryCompare(wnd, "active", true)
            keyClick(Qt.Key_Menu)
            tryCompare(menu, "visible", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)

            wnd.requestActivate()
            tryCompare(wnd, "active", true)
            keyClick(Qt.Key_Escape)
            verify(!wnd.visible)
        }

        // In History, Escape closes a row's menu, the QR code or the question before clearing,
        // and the window only once none is open.
        function test_escapeInHistoryClosesWhatIsOpenFirst_data() {
            return [
                { tag: "row menu", overlay: "rowMenu" },
                { tag: "QR code", overlay: "qrOverlay" },
                { tag: "clear question", overlay: "clearConfirmation" }
            ]
        }

        function test_escapeInHistoryClosesWhatIsOpenFirst(data) {
            wnd.currentScreen = "history"
            showActive()
            part("historyScreen").menuShortUrl = "https://s.test/a"
            var overlay = part(data.overlay)
            overlay.visible = true
            keyClick(Qt.Key_Escape)
            verify(!overlay.visible)
            verify(wnd.visible)
            compare(wnd.currentScreen, "history")
            keyClick(Qt.Key_Escape)
            verify(!wnd.visible)
        }

        // A tooltip shows the words it was given, the first time too.
        function test_toolTipNeverEmpty_data() {
            return [
                { tag: "history", button: "historyButton", text: "History" },
                { tag: "switch", button: "onOffSwitch", text: "Shortening is on" }
            ]
        }

        function test_toolTipNeverEmpty(data) {
            showActive()
            var button = part(data.button)
            var tip = findChild(button, "toolTip")
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(function () {
                return tip.item && tip.item.ToolTip.toolTip.visible
            })
            // What shows is the shared tooltip's text, not the item's own record of it.
            compare(tip.item.ToolTip.toolTip.text, data.text)
        }

        function test_listKeys_data() {
            return [
                { tag: "down", key: Qt.Key_Down, from: 0, to: 1 },
                { tag: "up", key: Qt.Key_Up, from: 3, to: 2 },
                { tag: "end", key: Qt.Key_End, from: 0, to: 19 },
                { tag: "home", key: Qt.Key_Home, from: 12, to: 0 },
                { tag: "page down", key: Qt.Key_PageDown, from: 0, page: 1 },
                { tag: "page up", key: Qt.Key_PageUp, from: 19, page: -1 }
            ]
        }

        function test_listKeys(data) {
            for (var i = 0; i < 20; ++i)
                Settings.addPattern("site" + i + ".example")
            showActive()
            var list = part("clipsListView")
            list.forceLayout()
            list.forceActiveFocus()
            list.currentIndex = data.from
            keyClick(data.key)
            if (data.page) {
                var rows = Math.floor(list.height / list.currentItem.height)
                verify(rows > 1)
                compare(list.currentIndex, data.from + data.page * rows)
            } else {
                compare(list.currentIndex, data.to)
            }
            verify(findChild(list.currentItem, "focusRing").visible)
        }

        function test_enterEditsTheCurrentRow() {
            Settings.addPattern("a.example")
            Settings.addPattern("b.example")
            showActive()
            var list = part("clipsListView")
            list.forceLayout()
            list.forceActiveFocus()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            verify(part("actionBar").isEditorVisible)
            compare(part("input").text, list.currentItem.pattern)
            keyClick(Qt.Key_Escape)
            verify(!part("actionBar").isEditorVisible)
            verify(list.activeFocus)
        }

        // Tab goes round every control of the patterns screen, each showing where the keyboard is.
        function test_tabReachesEveryControl() {
            Settings.addPattern("example.com")
            showActive()
            var reached = []
            for (var i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                var item = wnd.activeFocusItem
                verify(item, "nothing has the focus after " + reached)
                // The list passes its focus on inside; its ring is on the current row.
                var list = part("clipsListView")
                var name = list.activeFocus ? "clipsListView" : item.objectName
                var ring = findChild(list.activeFocus ? list.currentItem : item, "focusRing")
                verify(ring && ring.visible, "no focus ring on " + name)
                reached.push(name)
            }
            for (var name of ["closeButton", "onOffSwitch", "addButtonNormal", "clipsListView", "donateButton", "exitButton", "settingsButton"])
                verify(reached.indexOf(name) >= 0, name + " not reached: " + reached)
        }

        // The card's corners are rounded by the header and the footer themselves: a corner pixel has
        // little of the part's colour, a pixel one radius further in has all of it.
        function test_cardCornersRound_data() {
            return [
                { tag: "top left", right: false, bottom: false, color: "#6cb0ff" },
                // The gradient is not quite at its end there.
                { tag: "top right", right: true, bottom: false, color: "#5e7fff" },
                { tag: "bottom left", right: false, bottom: true, color: "#f4f5fb" },
                { tag: "bottom right", right: true, bottom: true, color: "#f4f5fb" }
            ]
        }

        function test_cardCornersRound(data) {
            showActive()
            verify(wnd.translucent)
            compare(wnd.radius, 3)
            var image = Grab.grab(testCase, grabPixels, wnd.contentItem)
            var x = data.right ? wnd.backX + wnd.backWidth - 1 : wnd.backX
            var y = data.bottom ? wnd.backY + wnd.backHeight - 1 : wnd.backY
            verify(Grab.showsLittleOf(image.pixel(x, y), data.color), "corner " + image.pixel(x, y))
            var expected = Grab.rgb(data.color)
            var inside = image.pixel(data.right ? x - wnd.radius : x + wnd.radius, data.bottom ? y - wnd.radius : y + wnd.radius)
            compare(inside.a, 1)
            fuzzyCompare(inside.r, expected.r, 2 / 255)
            fuzzyCompare(inside.g, expected.g, 2 / 255)
            fuzzyCompare(inside.b, expected.b, 2 / 255)
        }

        // The header's gradient runs along (3, 1) from the left edge at a third of the height over
        // sqrt(w * w + h * h / 9), from #6cb0ff to #5d7aff, and keeps the end colours beyond it.
        function test_headerGradient_data() {
            return [
                { tag: "top left, before the start", x: 8, y: 8 },
                { tag: "upper middle", x: 100, y: 20 },
                { tag: "lower middle", x: 100, y: 84 },
                { tag: "right of the logo", x: 200, y: 84 },
                { tag: "top right", x: 260, y: 4 },
                { tag: "right edge, low", x: 298, y: 84 }
            ]
        }

        function test_headerGradient(data) {
            showActive()
            var header = part("logoPanel")
            compare(Qt.size(header.width, header.height), Qt.size(300, 93))
            var image = Grab.grab(testCase, grabPixels, wnd.contentItem)
            var span = Math.sqrt(300 * 300 + 93 * 93 / 9)
            var t = Math.max(0, Math.min(1, (3 * (data.x + 0.5) + (data.y + 0.5) - 31) / (Math.sqrt(10) * span)))
            var pixel = image.pixel(wnd.backX + data.x, wnd.backY + data.y)
            fuzzyCompare(pixel.r * 255, 0x6c + t * (0x5d - 0x6c), 1.5)
            fuzzyCompare(pixel.g * 255, 0xb0 + t * (0x7a - 0xb0), 1.5)
            compare(pixel.b, 1)
        }

        // Drags the bottom edge by `dy`, in the coordinates of the content's top, which stays put.
        function dragBottomEdge(dy) {
            var content = part("appContent")
            var edge = part("resizeEdge")
            var y = edge.mapToItem(content, 0, edge.height / 2).y
            mousePress(content, 150, y)
            for (var step = 1; step <= 4; ++step)
                mouseMove(content, 150, y + dy * step / 4, -1, Qt.LeftButton)
            mouseRelease(content, 150, y + dy)
        }

        // The bottom edge makes the window taller, within today's size and the desktop's available
        // height; the height is kept for the next start, and the window stays on the desktop.
        function test_resizeByBottomEdge() {
            showActive()
            var content = part("appContent")
            var initial = content.height
            compare(initial, wnd.minimumContentHeight)
            var margins = wnd.height - initial
            verify(wnd.maximumContentHeight > initial + 40)
            dragBottomEdge(40)
            compare(content.height, initial + 40)
            compare(wnd.height, initial + 40 + margins)
            compare(Settings.windowHeight, initial + 40)
            verifyInside(availableArea())

            // Never shorter than today's size, nor taller than the desktop.
            dragBottomEdge(-300)
            compare(content.height, initial)
            dragBottomEdge(2000)
            compare(content.height, wnd.maximumContentHeight)
            compare(wnd.height, availableArea().height)
            verifyInside(availableArea())

            // A window manager's resize is followed too.
            wnd.height = initial + 60 + margins
            tryCompare(content, "height", initial + 60)
            wnd.close()
            compare(Settings.windowHeight, initial + 60)

            // The next start opens as tall as the window was left.
            var next = createTemporaryObject(Qt.createComponent("qrc:/qml/main.qml"), null)
            compare(findChild(next.contentItem, "appContent").height, initial + 60)
        }

        // A stored height the desktop no longer has room for is fitted to it.
        function test_storedHeightFitted_data() {
            return [
                { tag: "taller than the desktop", stored: 5000, fitted: "maximum" },
                { tag: "shorter than today's size", stored: 100, fitted: "minimum" }
            ]
        }

        function test_storedHeightFitted(data) {
            Settings.windowHeight = data.stored
            var next = createTemporaryObject(Qt.createComponent("qrc:/qml/main.qml"), null)
            var expected = data.fitted === "maximum" ? next.maximumContentHeight : next.minimumContentHeight
            compare(findChild(next.contentItem, "appContent").height, expected)
        }

        function test_enterActivates() {
            showActive()
            part("settingsButton").forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(part("settingsScreen").visible)
            part("onOffSwitch").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(Settings.shorteningEnabled, false)
        }
    }
}
