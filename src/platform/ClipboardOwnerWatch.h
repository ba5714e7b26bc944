// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// Tells whether anyone took the clipboard since a mark, with one round trip to the X server and
// without asking the owner for its data. Reading the clipboard back to learn the same costs a
// conversion through the owner's process on every shortened link. Where it cannot tell (no X
// server, no XFixes), every question answers "changed", and the caller reads the clipboard.
class ClipboardOwnerWatch
{
public:
    ClipboardOwnerWatch();
    ~ClipboardOwnerWatch();

    ClipboardOwnerWatch(const ClipboardOwnerWatch&) = delete;
    ClipboardOwnerWatch& operator=(const ClipboardOwnerWatch&) = delete;

    // From now on, changes count. Call it right after reading the clipboard.
    void mark();
    // True when the clipboard's owner was set (by anyone, this process too) since the last mark,
    // or when that cannot be known.
    bool changedSinceMark();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
