// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// What an item draws, with pixel(x, y) (unpremultiplied colours, nothing behind the item shows as
// black) and width and height. The renderer hands the picture over on its next frame; pixels is
// the runner's "grabPixels", which keeps it past the callback.
function grab(testCase, pixels, item) {
    var image = null
    testCase.verify(item.grabToImage(function(result) { image = pixels.keep(result) }))
    testCase.tryVerify(function() { return image !== null })
    testCase.compare(Qt.size(image.width, image.height), Qt.size(item.width, item.height))
    return image
}

// "#rrggbb" as r, g, b from 0 to 1.
function rgb(text) {
    return { r: parseInt(text.substr(1, 2), 16) / 255, g: parseInt(text.substr(3, 2), 16) / 255, b: parseInt(text.substr(5, 2), 16) / 255 }
}

// Whether a grabbed pixel is the colour "#rrggbb", opaque, within a step of rounding.
function isColor(pixel, text) {
    var expected = rgb(text)
    var step = 1.5 / 255
    return pixel.a === 1 && Math.abs(pixel.r - expected.r) <= step && Math.abs(pixel.g - expected.g) <= step && Math.abs(pixel.b - expected.b) <= step
}

// Whether a grabbed pixel has less than half the colour "#rrggbb": a corner left out by rounding
// shows mostly what lies behind it, which is nothing in a grab.
function showsLittleOf(pixel, text) {
    var color = rgb(text)
    return pixel.a * (pixel.r + pixel.g + pixel.b) < (color.r + color.g + color.b) / 2
}
