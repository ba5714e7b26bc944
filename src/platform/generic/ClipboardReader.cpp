// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardReader.h"

struct ClipboardReader::Private
{
};

ClipboardReader::ClipboardReader() = default;

ClipboardReader::~ClipboardReader() = default;

bool ClipboardReader::read(int, std::function<void(const Content&)>)
{
    // No read starts and the callback is dropped uncalled, so the false is all a caller gets.
    return false;
}

void ClipboardReader::setTimeout(int) { }
