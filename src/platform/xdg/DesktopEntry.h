// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Text of freedesktop.org desktop entries.
namespace DesktopEntry {

// Quotes one argument of an Exec line: in double quotes when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside them, '%' doubled.
QString quoteExecArgument(const QString& argument);
// Escapes a string value of the file: '\', newline, tab and carriage return.
QString escapeValue(const QString& value);
// The entry that starts the executable at log-in.
QString autostartEntry(const QString& name, const QString& executablePath);

} // namespace DesktopEntry
