// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the window with the focus fills its screen (a video, a presentation), as the window
// manager tells: on X11 the active window (_NET_ACTIVE_WINDOW) in the full-screen state
// (_NET_WM_STATE_FULLSCREEN); elsewhere never. Asked at each card, not followed.
namespace FullScreenFocus {

bool active();

} // namespace FullScreenFocus
