// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQml 2.12

// The values every document shares: the font, the window's colours and its sizes, in pixels at
// scale 1. The application registers the two weights they use (Regular, Bold) at start.
QtObject {
    readonly property string fontFamily: "Roboto"

    readonly property color windowColor: "#e7e9f2"
    readonly property int windowRadius: 3
    readonly property int windowWidth: 300
    readonly property int windowHeight: 468

    readonly property color shadowColor: Qt.rgba(0, 0, 0, 0.3)
    readonly property int shadowBlurRadius: 30
    readonly property int shadowVerticalOffset: 17

    // A note the window shows above its screens, and its margins.
    readonly property color noteColor: "#56627a"
    readonly property int noteFontSize: 12
    readonly property int noteMargin: 12
}
