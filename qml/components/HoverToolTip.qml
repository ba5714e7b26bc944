// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12

// A tooltip for a control made of plain items: the control module it comes from loads only when a
// pointer first rests on such a control, not with the document that shows it.
Loader {
    property string text
    property bool shown

    anchors.fill: parent
    active: shown && text.length > 0
    source: "ToolTipItem.qml"
    onLoaded: item.text = Qt.binding(function () {
        return text
    })
}
