// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardOwnerWatch.h"

struct ClipboardOwnerWatch::Private
{
};

ClipboardOwnerWatch::ClipboardOwnerWatch() = default;

ClipboardOwnerWatch::~ClipboardOwnerWatch() = default;

void ClipboardOwnerWatch::mark() { }

bool ClipboardOwnerWatch::changedSinceMark()
{
    // With nothing tracked here, a caller must take the clipboard as changed after each mark().
    return true;
}
