import QtQuick 2.12
import QtQuick.Window 2.3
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

    function keepInside(x, y) {
        var position = windowPlacement.keptInside(appWnd, Qt.point(x, y))
        appWnd.x = position.x
        appWnd.y = position.y
    }

    function closePopup() {
        menuHost.close()
    }

    // Escape undoes the innermost thing open: the pattern editor, then a row menu, then the window.
    function undoInnermost() {
        var patterns = patternsScreen.item
        if (patterns && patternsScreen.visible && patterns.editing)
            patterns.cancelEditing()
        else if (appWnd.popupWnd)
            appWnd.closePopup()
        else
            appWnd.close()
    }

    function showFromTray(trayIconRect) {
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
    onActiveChanged: {
        if (!active) {
            appWnd.visible = false
            appWnd.closePopup()
        }
    }
    // A window off the available area could cover the tray icon and take its clicks.
    onScreenChanged: keepInside(appWnd.x, appWnd.y)
    // A tray click or the close button hides the window while it is still active: its menus
    // are separate windows and would stay on the desktop.
    onVisibleChanged: {
        if (!visible) {
            appWnd.closePopup()
            // A field still being typed in commits its text, as it does when the focus leaves,
            // before it goes with its screen.
            if (appWnd.activeFocusItem)
                appWnd.activeFocusItem.focus = false
        }
        screens.windowShown = visible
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
        // Never taller than the desktop (a small screen at scale 2); the pattern list scrolls.
        implicitHeight: Math.min(Theme.windowHeight, Screen.desktopAvailableHeight - (appWnd.shadowEnabled ? 2 * appWnd.shadowBlurRadius : 0))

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
            anchors.top: logoPanel.bottom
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
            onDonate: Qt.openUrlExternally(donationPageUrl)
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
