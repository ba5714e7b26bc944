import QtQuick 2.12
import QtQuick.Window 2.2
import ".."

// The row's menu: "Edit link" and "Delete" on a blue card.
ShadowedWindow {
    id: menuWnd

    property int contentVPadding: dp_10

    signal editLink
    signal deleteItem

    radius: dp_4
    backgroundColor: "#3c83ff"
    modality: Qt.NonModal
    shadowEnabled: appWnd.shadowEnabled
    shadowVerticalOffset: dp_10
    shadowHorizontalOffset: dp_5
    shadowBlurRadius: dp_8
    shadowColor: Qt.rgba(60 / 255, 131 / 255, 1, 0.4)
    flags: recommendedFlags | Qt.Popup | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    content: wndContent
    // The main window covers itself while a menu is open, so a press there only closes the menu.
    onVisibleChanged: {
        if (typeof appWnd === "object")
            appWnd.popupWnd = visible ? menuWnd : undefined
    }

    // For window systems that give the menu the keyboard.
    Shortcut {
        sequence: "Esc"
        onActivated: menuWnd.close()
    }

    Connections {
        target: appWnd

        function onClosePopup() {
            menuWnd.close()
        }
    }

    Item {
        id: wndContent

        function editLink() {
            menuWnd.close()
            menuWnd.editLink()
        }

        function deleteItem() {
            menuWnd.close()
            menuWnd.deleteItem()
        }

        implicitWidth: items.width
        implicitHeight: Math.ceil(items.height) + 2 * menuWnd.contentVPadding

        Column {
            id: items

            anchors.centerIn: parent
            width: Math.ceil(Math.max(editMenuItem.implicitWidth, deleteMenuItem.implicitWidth))

            PopupMenuItem {
                id: editMenuItem

                objectName: "editMenuItem"
                width: items.width
                label: qsTr("Edit link")
                icon: "qrc:/icon/i-edit.png"
                onClicked: wndContent.editLink()
            }

            PopupMenuItem {
                id: deleteMenuItem

                objectName: "deleteMenuItem"
                width: items.width
                label: qsTr("Delete")
                icon: "qrc:/icon/i-delete.png"
                onClicked: wndContent.deleteItem()
            }
        }
    }
}
