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

    // Cards: their distance from the work area's edges, and each kind's accent, white text reading
    // on both ends of it.
    readonly property int cardMargin: 20
    readonly property color cardSuccessStart: "#1f63c9"
    readonly property color cardSuccessEnd: "#3452d1"
    readonly property color cardInformationStart: "#546e7a"
    readonly property color cardInformationEnd: "#455a64"
    readonly property color cardErrorStart: "#c62828"
    readonly property color cardErrorEnd: "#a52a2a"

    // The state banner above the pattern list.
    readonly property int bannerPadding: 8
    readonly property int bannerSpacing: 6
    readonly property int bannerFontSize: 12
    readonly property color bannerTextColor: "#2f3b52"
    readonly property color bannerNoticeColor: "#fff4d6"
    readonly property color bannerOffColor: "#d9dce6"
    readonly property color bannerErrorColor: "#fde3e1"
    readonly property color bannerErrorTextColor: "#b3261e"
    readonly property color linkColor: "#1f56b8"
    readonly property int quotaFontSize: 11
    readonly property color quotaTextColor: "#56627a"
    // The notice at the window's foot, and how long it stays (ms).
    readonly property color noticeColor: "#2f3b52"
    readonly property color noticeTextColor: "#ffffff"
    readonly property int noticeDuration: 6000
    // Settings rows.
    readonly property int settingsRowFontSize: 15
    readonly property color settingsTextColor: "#394c6d"

    // Fields and their labels (the older screens still name these colours themselves).
    readonly property color accent: "#3c83ff"
    readonly property color fieldBackground: "#ffffff"
    readonly property color fieldBorder: "#c5cad8"
    readonly property color fieldText: "#575765"
    readonly property color selection: "#0066ff"
    readonly property color selectedText: "#ffffff"
    readonly property color labelText: "#384c6f"
    readonly property color hintText: "#56627a"
    readonly property color danger: "#b3261e"
    readonly property int fieldFontSize: 13
    readonly property int hintFontSize: 12
}
