// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Window 2.3
import net.corvala 1.0
import "components"
import "theme"

// The application's one panel, opened from the tray and hidden as soon as it loses activation.
ShadowedWindow {
    id: appWnd

    // The row menu open at the moment, or null; the menus report it to menuHost themselves.
    readonly property var popupWnd: menuHost.shown
    // The screen shown: "patterns", "settings", "service" or "history". It stays while the window
    // is hidden, though the screens themselves do not (see the loaders below).
    property string currentScreen: "patterns"
    // The content's height: today's size, or the size the user gave it, within the desktop's
    // available height (a small screen at scale 2 has less than today's size).
    readonly property int maximumContentHeight: Math.max(1, Screen.desktopAvailableHeight - (shadowEnabled ? 2 * shadowBlurRadius : 0))
    readonly property int minimumContentHeight: Math.min(Theme.windowHeight, maximumContentHeight)
    property int chosenHeight: Settings.windowHeight > 0 ? Settings.windowHeight : Theme.windowHeight

    function keepInside(x, y) {
        var position = windowPlacement.keptInside(appWnd, Qt.point(x, y))
        appWnd.x = position.x
        appWnd.y = position.y
    }

    // Sets the content's height, within its bounds; the size is saved a moment after the last change.
    function resizeContent(height) {
        var fitted = Math.max(minimumContentHeight, Math.min(Math.round(height), maximumContentHeight))
        if (fitted === chosenHeight)
            return
        chosenHeight = fitted
        heightSaver.restart()
    }

    function saveHeight() {
        heightSaver.stop()
        Settings.windowHeight = appWnd.chosenHeight
    }

    function tellNoBrowser(url) {
        windowNotice.show(qsTr("No web browser could be started to open %1").arg(url))
    }

    // Opens `url` in the browser, or says that none could be started.
    function openExternally(url) {
        if (!Qt.openUrlExternally(url))
            tellNoBrowser(url)
    }

    function closePopup() {
        menuHost.close()
    }

    // Escape undoes the innermost thing open: the pattern editor, then a row menu, then what the
    // History screen shows above its list (a row's menu, the QR code, the question before clearing),
    // then the window.
    function undoInnermost() {
        var patterns = patternsScreen.item
        var history = historyScreen.item
        if (patterns && patternsScreen.visible && patterns.editing)
            patterns.cancelEditing()
        else if (appWnd.popupWnd)
            appWnd.closePopup()
        else if (history && historyScreen.visible && history.closeInnermost())
            return
        else
            appWnd.close()
    }

    function showFromTray(trayIconRect) {
        appWnd.fitToContent()
        if (Qt.platform.os === "osx") {
            appWnd.x = trayIconRect.x + trayIconRect.width / 2 - appWnd.width / 2
            appWnd.y = trayIconRect.height + 4
        } else if (Qt.platform.os !== "windows") {
            // Window managers centre a new window, or leave it at 0,0 without one: far from the icon.
            var position = windowPlacement.besideTray(appWnd, trayIconRect)
            appWnd.x = position.x
            appWnd.y = position.y
        }
        appWnd.showNormal()
        appWnd.raise()
        // Showing does not activate a window on every desktop; the window hides itself again
        // when it loses activation, so it has to have it.
        appWnd.requestActivate()
    }

    // Opened from the card that says no key is configured.
    function showServiceScreen(trayIconRect) {
        appWnd.currentScreen = "service"
        showFromTray(trayIconRect)
    }

    // Asked for from the tray menu, the command line, or the desktop entry's action.
    function showSettingsScreen(trayIconRect) {
        appWnd.currentScreen = "settings"
        showFromTray(trayIconRect)
    }

    function openHistory() {
        appWnd.currentScreen = "history"
        if (historyScreen.item)
            historyScreen.item.forceActiveFocus()
    }

    // Asked for from the command line.
    function showHistoryScreen(trayIconRect) {
        appWnd.currentScreen = "history"
        showFromTray(trayIconRect)
        openHistory()
    }

    title: "Corvala"
    visible: false
    flags: recommendedFlags | Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    radius: translucent ? Theme.windowRadius : 0
    backgroundColor: Theme.windowColor
    // A transparent window without a compositing manager shows black where the shadow would be;
    // the shadow follows the compositing manager as it comes and goes.
    shadowEnabled: Qt.platform.os !== "osx" && shadowAllowed
    shadowColor: Theme.shadowColor
    shadowBlurRadius: Theme.shadowBlurRadius
    shadowVerticalOffset: Theme.shadowVerticalOffset
    shadowHorizontalOffset: 0
    content: appContent
    // What the window manager lets the user choose: the height only, within the content's bounds.
    minimumWidth: Theme.windowWidth + (shadowEnabled ? 2 * shadowBlurRadius : 0)
    maximumWidth: minimumWidth
    minimumHeight: minimumContentHeight + (shadowEnabled ? 2 * shadowBlurRadius : 0)
    maximumHeight: maximumContentHeight + (shadowEnabled ? 2 * shadowBlurRadius : 0)
    onActiveChanged: {
        // A file dialog of the window's own takes the activation for a while: the window stays.
        if (!active && typeof fileActions !== "undefined" && fileActions !== null && fileActions.dialogOpen)
            return
        if (!active) {
            appWnd.visible = false
            appWnd.closePopup()
        }
    }
    // A window off the available area could cover the tray icon and take its clicks.
    onScreenChanged: keepInside(appWnd.x, appWnd.y)
    // A tray click or the close button hides the window while it is still active: its menus
    // are separate windows and would stay on the desktop.
    // The window manager resized the window (by the edge below): the content follows it. A change
    // of the window's own making leaves the content as it is.
    onHeightChanged: {
        if (visible)
            windowPlacement.announceMainWindowPlaced()
        var contentHeight = height - (shadowEnabled ? 2 * shadowBlurRadius : 0)
        if (visible && contentHeight !== appContent.height)
            resizeContent(contentHeight)
    }
    onVisibleChanged: {
        if (!visible) {
            if (heightSaver.running)
                appWnd.saveHeight()
            appWnd.closePopup()
            // A field still being typed in commits its text, as it does when the focus leaves,
            // before it goes with its screen.
            if (appWnd.activeFocusItem)
                appWnd.activeFocusItem.focus = false
        }
        screens.windowShown = visible
        if (visible) {
            windowPlacement.announceMainWindowPlaced()
            if (statusBanner.status)
                statusBanner.status.refresh()
        }
    }
    // A card on screen gets out of the way wherever the window goes.
    onXChanged: if (visible) windowPlacement.announceMainWindowPlaced()
    onYChanged: if (visible) windowPlacement.announceMainWindowPlaced()
    onWidthChanged: if (visible) windowPlacement.announceMainWindowPlaced()

    Timer {
        id: heightSaver

        interval: 500
        onTriggered: appWnd.saveHeight()
    }

    MenuHost {
        id: menuHost

        shadowEnabled: appWnd.shadowEnabled
    }

    Shortcut {
        sequence: "Esc"
        onActivated: appWnd.undoInnermost()
    }

    Item {
        id: appContent

        objectName: "appContent"
        implicitWidth: Theme.windowWidth
        // Never taller than the desktop (a small screen at scale 2); the screens scroll.
        implicitHeight: Math.max(appWnd.minimumContentHeight, Math.min(appWnd.chosenHeight, appWnd.maximumContentHeight))

        SystemBar {
            id: systemBar

            objectName: "systemBar"
            height: 24
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 1
            z: 1
            visible: Qt.platform.os !== "osx"
            onClose: appWnd.close()
        }

        LogoPanel {
            id: logoPanel

            objectName: "logoPanel"
            radius: appWnd.radius
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            onDragged: appWnd.keepInside(appWnd.x + dx, appWnd.y + dy)
        }

        // Without a tray the window is all that shows Corvala runs: it says how to get one.
        Text {
            id: trayNoteText

            objectName: "trayNote"
            anchors.top: logoPanel.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: visible ? Theme.noteMargin : 0
            height: visible ? implicitHeight : 0
            visible: text.length > 0
            text: typeof trayNote !== "undefined" ? trayNote : ""
            color: Theme.noteColor
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.noteFontSize
        }

        StatusBanner {
            id: statusBanner

            objectName: "statusBanner"
            anchors.top: trayNoteText.visible ? trayNoteText.bottom : logoPanel.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            visible: appWnd.currentScreen === "patterns"
            height: visible ? implicitHeight : 0
            status: typeof shorteningStatus !== "undefined" ? shorteningStatus : null
            onChooseService: appWnd.currentScreen = "service"
        }

        // Only the screen shown is built, and only while the window is shown. A text field asks
        // the clipboard's owner whether it may paste at every copy, and an owner that never
        // answers would hold up the whole application each time, though nobody sees the field.
        Item {
            id: screens

            // Follows the window's visibility, set as it changes (see onVisibleChanged).
            property bool windowShown: false

            objectName: "screens"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: statusBanner.bottom
            anchors.bottom: footerBorder.top

            ScreenLoader {
                id: patternsScreen

                anchors.fill: parent
                windowShown: screens.windowShown
                shown: appWnd.currentScreen === "patterns"
                source: "qrc:/qml/patterns/PatternsScreen.qml"
                onLoaded: {
                    item.menuHost = menuHost
                    item.windowActive = Qt.binding(function () {
                        return appWnd.active
                    })
                }
            }

            ScreenLoader {
                id: settingsScreen

                anchors.fill: parent
                windowShown: screens.windowShown
                shown: appWnd.currentScreen === "settings"
                source: "qrc:/qml/settings/SettingsScreen.qml"
            }

            ScreenLoader {
                id: serviceScreen

                anchors.fill: parent
                windowShown: screens.windowShown
                shown: appWnd.currentScreen === "service"
                source: "qrc:/qml/service/ServiceScreen.qml"
            }

            ScreenLoader {
                id: historyScreen

                anchors.fill: parent
                windowShown: screens.windowShown
                shown: appWnd.currentScreen === "history"
                source: "qrc:/qml/history/HistoryScreen.qml"
            }

            Connections {
                target: settingsScreen.item

                function onBack() {
                    appWnd.currentScreen = "patterns"
                }

                function onOpenService() {
                    appWnd.currentScreen = "service"
                }

                function onNotice(text) {
                    windowNotice.show(text)
                }
            }

            Connections {
                target: serviceScreen.item

                function onBack() {
                    appWnd.currentScreen = "settings"
                }
            }

            Connections {
                target: historyScreen.item

                function onBack() {
                    appWnd.currentScreen = "patterns"
                }

                function onNotice(text) {
                    windowNotice.show(text)
                }
            }
        }

        Rectangle {
            id: footerBorder

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            height: 1
            color: "#000000"
            opacity: 0.06
        }

        BottomBar {
            id: footer

            objectName: "footer"
            radius: appWnd.radius
            height: 54
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            onOpenSettings: appWnd.currentScreen = "settings"
            onOpenHistory: appWnd.openHistory()
            onExitApplication: Qt.quit()
            onDonate: appWnd.openExternally(donationPageUrl)
        }

        WindowNotice {
            id: windowNotice

            objectName: "windowNotice"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footerBorder.top
            z: 1
        }

        Connections {
            target: typeof historyModel !== "undefined" ? historyModel : null

            function onOpenFailed(link) {
                appWnd.tellNoBrowser(link)
            }
        }

        // The window's bottom edge makes it taller or shorter, as a framed window's border would:
        // through the window manager, which then holds the pointer, or by hand while the moves
        // still come here (no window manager, or one that ignores the request).
        MouseArea {
            id: resizeEdge

            property real pressY: 0
            property int pressHeight: 0

            objectName: "resizeEdge"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 6
            z: 2
            cursorShape: Qt.SizeVerCursor
            onPressed: {
                pressY = mapToGlobal(mouse.x, mouse.y).y
                pressHeight = appContent.height
                windowPlacement.startResize(appWnd, Qt.BottomEdge)
            }
            onPositionChanged: {
                if (!pressed)
                    return
                appWnd.resizeContent(pressHeight + mapToGlobal(mouse.x, mouse.y).y - pressY)
                appWnd.keepInside(appWnd.x, appWnd.y)
            }
            onReleased: appWnd.saveHeight()
        }
    }

    MouseArea {
        id: popupCloseInterceptor

        objectName: "popupCloseInterceptor"
        anchors.fill: parent
        z: 10
        enabled: appWnd.popupWnd !== null
        visible: enabled
        onPressed: appWnd.closePopup()
    }

    // On macOS the notch at the top of the header image stands out above the window's background.
    // The content is put back at the top, whichever completion handler ran first.
    Component.onCompleted: {
        if (Qt.platform.os === "osx") {
            appWnd.backY = appWnd.backY + 15
            appWnd.backHeight = appWnd.backHeight - 15
            appContent.y = 0
        }
    }
}
