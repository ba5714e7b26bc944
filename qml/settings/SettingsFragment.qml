import QtQuick 2.12

// The settings screen: title bar (which is also the back button) above the list of options.
Item {
    id: fragment

    signal back
    signal openService

    SettingsActionBar {
        id: actionBar

        objectName: "settingsActionBar"
        height: dp_50
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onBack: fragment.back()
    }

    SettingsList {
        id: settingsList

        objectName: "settingsList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: actionBar.bottom
        onOpenService: fragment.openService()
    }
}
