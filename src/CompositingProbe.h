#pragma once

// Whether a compositing manager draws the desktop. Without one, the transparent parts of a window
// show black, so the windows draw no shadow of their own.
bool compositingManagerRunning();
