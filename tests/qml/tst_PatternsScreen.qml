// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.2
import QtTest 1.2
import net.corvala 1.0
import "qrc:/qml/components"
import "qrc:/qml/patterns"

Item {
    id: scene

    width: 300
    height: 400

    // Where the main window keeps track of the open row menu.
    MenuHost {
        id: windowMenus
    }

    Component {
        id: fragmentComponent

        PatternsScreen {
            anchors.fill: parent
            menuHost: windowMenus
        }
    }

    SignalSpy {
        id: settingsSpy

        target: Settings
        signalName: "changed"
    }

    TestCase {
        id: testCase

        property var fragment

        name: "PatternsScreen"
        when: windowShown

        function part(name) {
            var found = findChild(fragment, name)
            verify(found, name)
            return found
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function rowHandles() {
            var handles = []
            var list = part("clipsListView")
            for (var i = 0; i < list.contentItem.children.length; ++i) {
                var handle = findChild(list.contentItem.children[i], "itemMenuMouseArea")
                if (handle)
                    handles.push(handle)
            }
            return handles
        }

        function openRowMenu(row) {
            var list = part("clipsListView")
            list.forceLayout()
            var handle = findChild(list.itemAtIndex(row), "itemMenuMouseArea")
            mouseClick(handle)
            var menu = findChild(list.itemAtIndex(row), "popupMenu")
            tryCompare(menu, "visible", true)
            return menu
        }

        function init() {
            while (Settings.patternStrings.length > 0)
                Settings.removePattern(Settings.patternStrings[0])
            Settings.shorteningEnabled = true
            fragment = createTemporaryObject(fragmentComponent, scene)
            settingsSpy.clear()
        }

        // What is typed stays in the field as typed; what cannot be a pattern is said under it.
        function test_validator_data() {
            return [
                { tag: "two labels", typed: "example.com", acceptable: true },
                { tag: "wildcard label first", typed: "*.example.com", acceptable: true },
                { tag: "scheme and path", typed: "https://example.com/a/b?c=d", acceptable: true },
                { tag: "last label a wildcard", typed: "example.*", acceptable: true },
                { tag: "single label", typed: "localhost", acceptable: true },
                { tag: "hyphen in the host", typed: "my-company.com", acceptable: true },
                { tag: "port and path", typed: "localhost:8080/x", acceptable: true },
                { tag: "punycode label", typed: "xn--bcher-kva.example", acceptable: true },
                { tag: "hyphen after the slash", typed: "site.com/a-b", acceptable: true },
                { tag: "ending in a dot", typed: "example.", acceptable: false },
                { tag: "two dots in a row", typed: "example..com", acceptable: false },
                { tag: "space in the host", typed: "ex ample.com", acceptable: false },
                { tag: "port not a number", typed: "localhost:http", acceptable: false },
                { tag: "scheme without host", typed: "https://", acceptable: false },
                { tag: "exclusion", typed: "!example.com/private/*", acceptable: true },
                { tag: "exclusion of nothing", typed: "!", acceptable: false },
                { tag: "exclusion of every site", typed: "!*", acceptable: false },
                { tag: "exclusion with a space", typed: "!a b.com", acceptable: false }
            ]
        }

        function test_validator(data) {
            mouseClick(part("addButtonNormal"))
            tryCompare(part("input"), "activeFocus", true)
            typeText(data.typed)
            compare(part("input").text, data.typed)
            compare(part("editor").acceptable, data.acceptable)
            // An exclusion's line says what it does.
            compare(part("problemText").visible, !data.acceptable || data.typed[0] === "!")
            verify(part("problemText").text.length > 0 || data.acceptable)
            compare(part("saveButton").enabled, data.acceptable)
            compare(part("saveButton").opacity, data.acceptable ? 1 : 0.4)
            // Enter saves only what is accepted; otherwise the editor stays open with the text.
            keyClick(Qt.Key_Return)
            compare(Settings.patternStrings, data.acceptable ? [data.typed] : [])
            compare(part("actionBar").isEditorVisible, !data.acceptable)
        }

        // A text that cannot be added is not dropped in silence: the editor stays and says why.
        function test_editorSaysWhyItRefuses_data() {
            return [
                { tag: "already in the list", existing: ["example.com"], typed: "example.com", problem: "This site is already in the list" },
                { tag: "a lone star", existing: [], typed: "*", problem: "A lone * would match every site" },
                { tag: "a lone star with a scheme", existing: [], typed: "https://*", problem: "A lone * would match every site" },
                { tag: "empty", existing: [], typed: "", problem: "Type a site such as example.com" }
            ]
        }

        function test_editorSaysWhyItRefuses(data) {
            for (var i = 0; i < data.existing.length; ++i)
                Settings.addPattern(data.existing[i])
            mouseClick(part("addButtonNormal"))
            tryCompare(part("input"), "activeFocus", true)
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            verify(part("actionBar").isEditorVisible)
            verify(part("problemText").visible)
            compare(part("problemText").text, data.problem)
            compare(Settings.patternStrings, data.existing)
            // One more letter makes each of them a site that can be added.
            typeText("x")
            verify(!part("problemText").visible)
        }

        // An exclusion says in one line what it does; a problem takes the line's place.
        function test_exclusionIsExplained() {
            mouseClick(part("addButtonNormal"))
            typeText("!example.com/private")
            verify(part("problemText").visible)
            compare(part("problemText").text, "Links matching this are never shortened")
            verify(part("saveButton").enabled)
            typeText(" x")
            compare(part("problemText").text, "An address has no spaces")
        }

        // With more than one service set up, the editor names the pattern's and a click chooses another.
        function test_patternNamesItsService() {
            mouseClick(part("addButtonNormal"))
            verify(!part("serviceChoice").visible)
            serviceSetup.addService()
            compare(serviceSetup.configured.length, 2)
            var other = serviceSetup.configured[1]
            typeText("work.example")
            var choice = part("serviceChoice")
            verify(choice.visible)
            compare(choice.text, "via default service")
            mouseClick(choice)
            compare(choice.text, "via " + other.summary)
            mouseClick(part("saveButton"))
            compare(Settings.patternStrings, ["work.example"])
            compare(Settings.patternService("work.example"), other.id)
            // Opened again, the editor shows the pattern's service; back to the default on a click.
            var menu = openRowMenu(0)
            mouseClick(findChild(menu, "editMenuItem"))
            compare(part("serviceChoice").text, "via " + other.summary)
            mouseClick(part("serviceChoice"))
            compare(part("serviceChoice").text, "via default service")
            mouseClick(part("saveButton"))
            compare(Settings.patternService("work.example"), "")
            serviceSetup.removeService(other.id)
            compare(serviceSetup.configured.length, 1)
        }

        function test_emptyFieldSaysNothing() {
            mouseClick(part("addButtonNormal"))
            verify(!part("problemText").visible)
            verify(!part("saveButton").enabled)
            typeText("a b")
            verify(part("problemText").visible)
            part("editor").text = ""
            verify(!part("problemText").visible)
            verify(!part("saveButton").enabled)
        }

        // The field says what to type while it is empty, and only then; it keeps its font.
        function test_placeholderOnlyWhileEmpty() {
            part("actionBar").openForNew()
            tryCompare(part("input"), "activeFocus", true)
            var placeholder = findChild(part("input"), "placeholder")
            verify(placeholder.visible)
            compare(placeholder.text, "Address")
            compare(placeholder.font.pixelSize, part("input").font.pixelSize)
            typeText("e")
            verify(!placeholder.visible)
            keyClick(Qt.Key_Backspace)
            verify(placeholder.visible)
        }

        function test_wordCharactersOfAnyScript() {
            part("actionBar").openForNew()
            part("editor").text = "пример.испытание"
            verify(part("editor").acceptable)
        }

        // Up to the limit a pattern is taken; past it the editor says why, and Enter saves nothing.
        function test_lengthLimit_data() {
            return [
                { tag: "at the limit", length: 2048, kept: 2048, acceptable: true },
                { tag: "one past the limit", length: 2049, kept: 2049, acceptable: false },
                { tag: "a long paste", length: 100000, kept: 2049, acceptable: false }
            ]
        }

        function test_lengthLimit(data) {
            compare(Settings.patternMaxLength, 2048)
            part("actionBar").openForNew()
            var typed = "example.com/" + new Array(data.length - 11).join("x")
            compare(typed.length, data.length)
            part("editor").text = typed
            compare(part("input").text.length, data.kept)
            compare(part("editor").acceptable, data.acceptable)
            compare(part("problemText").visible, !data.acceptable)
            if (!data.acceptable)
                compare(part("problemText").text, "A pattern has at most 2048 characters")
            part("input").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(Settings.patternStrings.length, data.acceptable ? 1 : 0)
        }

        function test_addWithSaveButton() {
            mouseClick(part("addButtonNormal"))
            compare(part("saveButton").text, "Add")
            typeText("example.com")
            mouseClick(part("saveButton"))
            compare(Settings.patternStrings, ["example.com"])
            compare(settingsSpy.count, 1)
            verify(!part("actionBar").isEditorVisible)
            verify(part("addButtonNormal").visible)
        }

        function test_edit_data() {
            return [
                { tag: "unchanged text", text: "first.com", result: "first.com" },
                { tag: "new text", text: "first.com/path", result: "first.com/path" }
            ]
        }

        // A right click on the row, away from its handle, opens the same menu.
        function test_rightClickOpensTheMenu() {
            Settings.addPattern("first.com")
            var list = part("clipsListView")
            list.forceLayout()
            var row = findChild(list.itemAtIndex(0), "rowArea")
            mouseClick(row, 20, row.height / 2, Qt.RightButton)
            var menu = findChild(list.itemAtIndex(0), "popupMenu")
            tryCompare(menu, "visible", true)
            // A left click on the row opens nothing.
            menu.close()
            tryCompare(menu, "visible", false)
            mouseClick(row, 20, row.height / 2)
            verify(!menu.visible)
        }

        function test_edit(data) {
            Settings.addPattern("first.com")
            Settings.addPattern("second.com")
            settingsSpy.clear()
            var replaceSpy = createTemporaryObject(spyComponent, testCase, { target: part("actionBar"), signalName: "replacePattern" })
            var menu = openRowMenu(0)
            // A row is a website, not a link.
            compare(findChild(menu, "editMenuItem").label, "Edit website")
            mouseClick(findChild(menu, "editMenuItem"))
            verify(!menu.visible)
            compare(part("editor").text, "first.com")
            compare(part("saveButton").text, "Save")
            // Set, not typed: the test platform keeps the closed menu as its focus window.
            part("editor").text = data.text
            mouseClick(part("saveButton"))
            compare(replaceSpy.count, 1)
            compare(replaceSpy.signalArguments[0][0], data.result)
            compare(replaceSpy.signalArguments[0][1], "first.com")
            // The store was asked to replace, also with two equal texts.
            compare(settingsSpy.count, 1)
            compare(Settings.patternStrings, [data.result, "second.com"])
        }

        Component {
            id: spyComponent

            SignalSpy {}
        }

        function test_delete() {
            Settings.addPattern("first.com")
            Settings.addPattern("second.com")
            var menu = openRowMenu(1)
            compare(windowMenus.shown, menu)
            mouseClick(findChild(menu, "deleteMenuItem"))
            verify(!menu.visible)
            compare(windowMenus.shown, null)
            compare(Settings.patternStrings, ["first.com"])
        }

        // On X11 the main window keeps the keyboard while a row menu shows; the test platform
        // activates the menu, so the scene takes the keyboard back as the desktop would leave it.
        function keepKeyboard() {
            var window = scene.Window.window
            window.requestActivate()
            tryCompare(window, "active", true)
            // The first key after the test platform's change of activation does not arrive;
            // a lone Shift takes that place.
            keyClick(Qt.Key_Shift)
        }

        // The row menu opened from the keyboard is used from the keyboard: the arrows choose in
        // the menu, not in the list behind it, and Enter runs the choice.
        function test_rowMenuByKeyboard_data() {
            return [
                { tag: "Menu key, Enter edits", key: Qt.Key_Menu, modifiers: Qt.NoModifier, arrows: [], finish: Qt.Key_Return, patterns: ["first.com", "second.com"], editing: true },
                { tag: "Shift+F10, Down and Enter delete", key: Qt.Key_F10, modifiers: Qt.ShiftModifier, arrows: [Qt.Key_Down], finish: Qt.Key_Return, patterns: ["first.com"], editing: false },
                { tag: "Down stops at the last entry", key: Qt.Key_Menu, modifiers: Qt.NoModifier, arrows: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], finish: Qt.Key_Enter, patterns: ["first.com"], editing: false },
                { tag: "Up goes back to Edit", key: Qt.Key_Menu, modifiers: Qt.NoModifier, arrows: [Qt.Key_Down, Qt.Key_Up], finish: Qt.Key_Return, patterns: ["first.com", "second.com"], editing: true },
                { tag: "Escape closes", key: Qt.Key_Menu, modifiers: Qt.NoModifier, arrows: [Qt.Key_Down], finish: Qt.Key_Escape, patterns: ["first.com", "second.com"], editing: false }
            ]
        }

        function test_rowMenuByKeyboard(data) {
            Settings.addPattern("first.com")
            Settings.addPattern("second.com")
            var list = part("clipsListView")
            list.forceActiveFocus()
            list.currentIndex = 1
            keyClick(data.key, data.modifiers)
            var menu = findChild(list.itemAtIndex(1), "popupMenu")
            tryCompare(menu, "visible", true)
            keepKeyboard()
            verify(list.activeFocus)
            verify(findChild(menu, "editMenuItem").current)
            for (var i = 0; i < data.arrows.length; ++i)
                keyClick(data.arrows[i])
            compare(list.currentIndex, 1)
            verify(menu.visible)
            keyClick(data.finish)
            verify(!menu.visible)
            compare(Settings.patternStrings, data.patterns)
            compare(part("actionBar").isEditorVisible, data.editing)
            if (data.editing)
                compare(part("editor").text, "second.com")
        }

        // Delete removes the current row at once; the deletion can be undone.
        function test_deleteKeyWithUndo_data() {
            return [
                { tag: "Undo button", byKeyboard: false },
                { tag: "Ctrl+Z", byKeyboard: true }
            ]
        }

        function test_deleteKeyWithUndo(data) {
            Settings.addPattern("first.com")
            Settings.addPattern("second.com")
            Settings.addPattern("third.com")
            var list = part("clipsListView")
            list.forceActiveFocus()
            list.currentIndex = 1
            keyClick(Qt.Key_Delete)
            compare(Settings.patternStrings, ["first.com", "third.com"])
            verify(part("undoBar").visible)
            compare(part("undoText").text, "Deleted second.com")
            verify(list.activeFocus)
            if (data.byKeyboard) {
                // A shortcut of the window needs it active; earlier menus may have taken that.
                keepKeyboard()
                keyClick(Qt.Key_Z, Qt.ControlModifier)
            } else
                mouseClick(part("undoButton"))
            compare(Settings.patternStrings, ["first.com", "second.com", "third.com"])
            verify(!part("undoBar").visible)
            verify(list.activeFocus)
        }

        // Once a pattern is added or saved with Enter, the keyboard is back in the list (or on
        // "Add website" when there is no row to go to).
        function test_focusAfterEdit_data() {
            return [
                { tag: "added", existing: ["first.com"], editRow: -1, text: "new.com", patterns: ["first.com", "new.com"], focus: "clipsListView", row: 1 },
                { tag: "saved", existing: ["first.com"], editRow: 0, text: "edited.com", patterns: ["edited.com"], focus: "clipsListView", row: 0 },
                { tag: "cancelled", existing: ["first.com"], editRow: 0, text: "", patterns: ["first.com"], focus: "clipsListView", row: 0 },
                // The keyboard goes back to the row it left, not to the top of the list.
                { tag: "saved below", existing: ["first.com", "second.com", "third.com"], editRow: 2, text: "edited.com", patterns: ["first.com", "second.com", "edited.com"], focus: "clipsListView", row: 2 },
                { tag: "cancelled below", existing: ["first.com", "second.com", "third.com"], editRow: 1, text: "", patterns: ["first.com", "second.com", "third.com"], focus: "clipsListView", row: 1 },
                { tag: "added below", existing: ["first.com", "second.com"], editRow: -1, text: "new.com", patterns: ["first.com", "second.com", "new.com"], focus: "clipsListView", row: 2 },
                { tag: "no rows", existing: [], editRow: -1, text: "", patterns: [], focus: "addButtonNormal", row: -1 }
            ]
        }

        function test_focusAfterEdit(data) {
            for (var i = 0; i < data.existing.length; ++i)
                Settings.addPattern(data.existing[i])
            var list = part("clipsListView")
            if (data.editRow >= 0) {
                list.forceActiveFocus()
                list.currentIndex = data.editRow
                keyClick(Qt.Key_Return)
                verify(part("actionBar").isEditorVisible)
                keyClick(Qt.Key_A, Qt.ControlModifier)
                keyClick(Qt.Key_Delete)
            } else {
                part("addButtonNormal").forceActiveFocus()
                keyClick(Qt.Key_Return)
                verify(part("actionBar").isEditorVisible)
            }
            if (data.text.length > 0) {
                typeText(data.text)
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(part("cancelButton"))
            }
            verify(!part("actionBar").isEditorVisible)
            compare(Settings.patternStrings, data.patterns)
            verify(part(data.focus).activeFocus)
            if (data.row >= 0)
                compare(list.currentIndex, data.row)
        }

        function test_cancelEmptiesAndCloses() {
            mouseClick(part("addButtonNormal"))
            typeText("example.com")
            mouseClick(part("cancelButton"))
            verify(!part("actionBar").isEditorVisible)
            compare(part("editor").text, "")
            compare(Settings.patternStrings, [])
        }

        function test_activationChangeClosesEditor() {
            mouseClick(part("addButtonNormal"))
            fragment.windowActive = false
            verify(!part("actionBar").isEditorVisible)
            fragment.windowActive = true
        }

        function test_placeholder() {
            verify(part("emptyPlaceholder").visible)
            verify(!part("clipsListView").visible)
            Settings.addPattern("example.com")
            verify(!part("emptyPlaceholder").visible)
            verify(part("clipsListView").visible)
            Settings.removePattern("example.com")
            verify(part("emptyPlaceholder").visible)
        }

        function test_listEnabled_data() {
            return [
                { tag: "editor closed, switch on", editor: false, hammer: true, enabled: true },
                { tag: "editor open", editor: true, hammer: true, enabled: false },
                { tag: "switch off", editor: false, hammer: false, enabled: false }
            ]
        }

        function test_listEnabled(data) {
            Settings.addPattern("example.com")
            Settings.shorteningEnabled = data.hammer
            if (data.editor)
                part("actionBar").openForNew()
            compare(part("patternsList").enabled, data.enabled)
            compare(part("clipsListView").opacity, data.enabled ? 1 : 0.85)
            var list = part("clipsListView")
            list.forceLayout()
            var row = list.itemAtIndex(0)
            mouseMove(row, row.width / 2, row.height / 2)
            compare(Qt.colorEqual(row.color, "transparent"), !data.enabled)
            mouseClick(findChild(row, "itemMenuMouseArea"))
            // A row's menu is made at its first opening: none for a disabled list.
            var menu = findChild(row, "popupMenu")
            compare(menu !== null && menu.visible, data.enabled)
            windowMenus.close()
            // "Add website" still works with the switch off.
            if (!data.editor) {
                mouseClick(part("addButtonNormal"))
                verify(part("actionBar").isEditorVisible)
            }
        }

        // The menu's top-right corner lands on the handle's top-right corner on screen.
        function test_menuPosition() {
            Settings.addPattern("first.com")
            Settings.addPattern("second.com")
            var list = part("clipsListView")
            var menu = openRowMenu(1)
            var handle = findChild(list.itemAtIndex(1), "itemMenuMouseArea")
            var window = handle.Window.window
            var topLeft = handle.mapToItem(null, 0, 0)
            compare(menu.x + menu.width, window.x + topLeft.x + handle.width)
            compare(menu.y, window.y + topLeft.y)
            windowMenus.close()
            tryCompare(menu, "visible", false)
        }

        // The last row's menu has no room below it: it opens upward, inside the list, and its
        // bottom meets the handle's.
        function test_lastRowMenuStaysInside_data() {
            return [
                { tag: "short list, last row", rows: 3, row: 2 },
                { tag: "scrolled to the end", rows: 20, row: 19 }
            ]
        }

        function test_lastRowMenuStaysInside(data) {
            for (var i = 0; i < data.rows; ++i)
                Settings.addPattern("site" + i + ".com")
            var list = part("clipsListView")
            // The list ends just below the row, as at the bottom of the window.
            list.forceLayout()
            if (data.rows < 10)
                scene.height = part("patternsList").y + list.itemAtIndex(data.row).y + list.itemAtIndex(data.row).height + 4
            list.positionViewAtEnd()
            list.forceLayout()
            var menu = openRowMenu(data.row)
            var handle = findChild(list.itemAtIndex(data.row), "itemMenuMouseArea")
            var handleBottom = handle.mapToGlobal(0, handle.height).y
            var listBottom = list.mapToGlobal(0, list.height).y
            var cardBottom = menu.y + menu.backY + menu.backHeight
            verify(cardBottom <= listBottom, "menu ends at " + cardBottom + ", the list at " + listBottom)
            compare(cardBottom, handleBottom)
            windowMenus.close()
            tryCompare(menu, "visible", false)
            scene.height = 400
        }

        // Rows below the edge are shown by a bar; a list that fits has none.
        function test_scrollIndicator() {
            var indicator = part("patternsScrollIndicator")
            Settings.addPattern("first.com")
            verify(!indicator.visible)
            for (var i = 0; i < 20; ++i)
                Settings.addPattern("site" + i + ".com")
            var list = part("clipsListView")
            tryVerify(function () { return indicator.visible })
            var thumb = findChild(indicator, "scrollThumb")
            compare(thumb.y, 0)
            // Dragging the thumb to the bottom shows the last row.
            mouseDrag(thumb, thumb.width / 2, thumb.height / 2, 0, list.height)
            tryVerify(function () { return list.atYEnd })
            compare(thumb.y + thumb.height, indicator.height)
        }
    }
}
