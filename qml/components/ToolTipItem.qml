// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick 2.12
import QtQuick.Controls 2.12

// Shows its text as a tooltip after the usual delay; HoverToolTip loads it on demand.
Item {
    property string text

    ToolTip.text: text
    // The loader hands the text over only once the item is made: shown at once, the shared tooltip
    // would open with the empty text it had then.
    ToolTip.visible: text.length > 0
    ToolTip.delay: 600
}
