// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullScreenFocus.h"

namespace FullScreenFocus {

bool active()
{
    return false;
}

} // namespace FullScreenFocus
