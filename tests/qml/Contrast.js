// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// WCAG 2 contrast of text against its background, with the text's own alpha and the opacity it
// is drawn with blended over that background.

function channel(value) {
    return value <= 0.04045 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4)
}

function luminance(color) {
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b)
}

// The product of the opacities from the item up to (not including) the stop item.
function opacityOf(item, stop) {
    var opacity = 1
    for (var it = item; it && it !== stop; it = it.parent)
        opacity *= it.opacity
    return opacity
}

function ratio(foreground, alpha, background) {
    var a = foreground.a * alpha
    var shown = {
        r: foreground.r * a + background.r * (1 - a),
        g: foreground.g * a + background.g * (1 - a),
        b: foreground.b * a + background.b * (1 - a)
    }
    var lighter = Math.max(luminance(shown), luminance(background))
    var darker = Math.min(luminance(shown), luminance(background))
    return (lighter + 0.05) / (darker + 0.05)
}
