import QtQuick 2.12
import QtQuick.Window 2.3
import "history"
import "patterns"
import "service"
import "settings"

// The application's one panel, opened from the tray and hidden as soon as it loses activation.
ShadowedWindow {
    id: appWnd

    // The popup menu open at the moment; the menus set and clear it themselves.
    property var popupWnd
    // The screen shown: "patterns", "settings", "service" or "history". It stays while the window
    // is hidden, though the screens themselves do not (see screens below).
    property string screen: "patterns"

    signal closePopup

    function keepInside(x, y) {
        var position = windowPlacement.keptInside(appWnd, Qt.point(x, y))
        appWnd.x = position.x
        appWnd.y = position.y
    }

    // Escape undoes the innermost thing open: the pattern editor, then a row menu, then the window.
    function undoInnermost() {
        var patterns = screens.item ? screens.item.patterns : null
        if (patterns && patterns.visible && patterns.editing)
            patterns.cancelEditing()
        else if (typeof appWnd.popupWnd === "object")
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
        appWnd.screen = "service"
        showFromTray(trayIconRect)
    }

    function openHistory() {
        appWnd.screen = "history"
        if (screens.item)
            screens.item.history.forceActiveFocus()
    }

    // Asked for from the command line.
    function showHistoryScreen(trayIconRect) {
        appWnd.screen = "history"
        showFromTray(trayIconRect)
        openHistory()
    }

    title: "Corvala"
    visible: false
    flags: recommendedFlags | Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    radius: dp_3
    backgroundColor: "#e7e9f2"
    // A transparent window without a compositing manager shows black where the shadow would be;
    // the shadow follows the compositing manager as it comes and goes.
    shadowEnabled: Qt.platform.os !== "osx" && translucent
    shadowColor: Qt.rgba(0, 0, 0, 0.3)
    shadowBlurRadius: dp_30
    shadowVerticalOffset: dp_17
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
        screens.active = visible
    }

    FontLoader {
        id: robotoMedium

        source: "qrc:/font/Roboto-Medium.ttf"
    }

    FontLoader {
        id: robotoRegular

        source: "qrc:/font/Roboto-Regular.ttf"
    }

    FontLoader {
        id: robotoBold

        source: "qrc:/font/Roboto-Bold.ttf"
    }

    Shortcut {
        sequence: "Esc"
        onActivated: appWnd.undoInnermost()
    }

    Item {
        id: appContent

        objectName: "appContent"
        implicitWidth: dp_300
        // Never taller than the desktop (a small screen at scale 2); the pattern list scrolls.
        implicitHeight: Math.min(dp_468, Screen.desktopAvailableHeight - (appWnd.shadowEnabled ? 2 * appWnd.shadowBlurRadius : 0))

        SystemBar {
            id: systemBar

            objectName: "systemBar"
            height: dp_24
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: dp_1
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
        }

        // Loaded only while the window is shown. A text field asks the clipboard's owner whether
        // it may paste at every copy, and an owner that never answers would hold up the whole
        // application each time, though nobody sees the field.
        Loader {
            id: screens

            objectName: "screens"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: logoPanel.bottom
            anchors.bottom: footerBorder.top
            // Follows the window's visibility, set as it changes (see onVisibleChanged).
            active: false

            sourceComponent: Item {
                property alias patterns: patternsFragment
                property alias history: historyFragment

                PatternsFragment {
                    id: patternsFragment

                    objectName: "patternsFragment"
                    anchors.fill: parent
                    visible: appWnd.screen === "patterns"
                }

                SettingsFragment {
                    objectName: "settingsFragment"
                    anchors.fill: parent
                    visible: appWnd.screen === "settings"
                    onBack: appWnd.screen = "patterns"
                    onOpenService: appWnd.screen = "service"
                }

                ServiceFragment {
                    objectName: "serviceFragment"
                    anchors.fill: parent
                    visible: appWnd.screen === "service"
                    onBack: appWnd.screen = "settings"
                }

                HistoryFragment {
                    id: historyFragment

                    objectName: "historyFragment"
                    anchors.fill: parent
                    visible: appWnd.screen === "history"
                    onBack: appWnd.screen = "patterns"
                }
            }
        }

        Rectangle {
            id: footerBorder

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            height: dp_1
            color: "#000000"
            opacity: 0.06
        }

        BottomBar {
            id: footer

            objectName: "footer"
            radius: appWnd.radius
            height: dp_54
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            onOpenSettings: appWnd.screen = "settings"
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
        enabled: typeof appWnd.popupWnd === "object"
        visible: enabled
        onPressed: appWnd.closePopup()
    }

    // On macOS the notch at the top of the header image stands out above the window's background.
    // The content is put back at the top, whichever completion handler ran first.
    Component.onCompleted: {
        if (Qt.platform.os === "osx") {
            appWnd.backY = appWnd.backY + dp_15
            appWnd.backHeight = appWnd.backHeight - dp_15
            appContent.y = 0
        }
    }
}
