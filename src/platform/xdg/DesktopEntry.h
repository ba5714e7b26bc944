// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text of freedesktop.org desktop entries.
namespace DesktopEntry {

// Quotes one argument of an Exec line: in double quotes when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside them, '%' doubled.
QString quoteExecArgument(const QString& argument);
// Escapes a string value of the file: '\', newline, tab and carriage return.
QString escapeValue(const QString& value);
// The id the application's desktop entry is named after, and its autostart entry too.
inline QString applicationId()
{
    return QStringLiteral("net.corvala.Corvala");
}
// Seconds GNOME waits before it starts the autostart entry, so that the panel is there.
constexpr int AutostartDelaySeconds = 3;
// The entry that starts the executable at log-in, with --autostart; one not `enabled` is written
// hidden, as a desktop's own settings turn it off.
QString autostartEntry(const QString& name, const QString& executablePath, bool enabled = true);
// Whether an autostart entry runs at log-in: not when `Hidden=true` or `X-GNOME-Autostart-enabled=false`.
bool autostartEnabled(const QByteArray& content);

} // namespace DesktopEntry
