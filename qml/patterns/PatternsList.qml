import QtQuick 2.12
import QtQuick.Controls 2.2

// The pattern rows, or the placeholder while there are none.
Item {
    id: list

    property var patterns

    signal editPattern(var pattern)
    signal deletePattern(var pattern)

    ListView {
        id: clipsListView

        objectName: "clipsListView"
        anchors.fill: parent
        clip: true
        model: list.patterns
        visible: list.patterns.length > 0
        // Dimmed while shortening is off, but still readable.
        opacity: enabled ? 1 : 0.85
        ScrollBar.vertical: null
        ScrollBar.horizontal: null

        delegate: PatternItemDelegate {
            width: clipsListView.width
            onEditMe: list.editPattern(pattern)
            onDeleteMe: list.deletePattern(pattern)
        }
    }

    Placeholder {
        id: emptyPlaceholder

        objectName: "emptyPlaceholder"
        anchors.fill: parent
        visible: !clipsListView.visible
    }
}
