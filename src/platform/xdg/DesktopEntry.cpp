// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopEntry.h"

#include <QList>

namespace DesktopEntry {

// Builds the text of an autostart entry and reads back whether such an entry is turned on.
// autostartEntry() passes the executable's path through quoteExecArgument() and then
// escapeValue(), because an Exec line is unquoted in two layers; autostartEnabled() scans an
// entry's lines for the keys that disable it. The functions work on strings alone and leave files
// to the caller.
QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be quoted, or it would vanish from the command line; it comes out
    // as "".
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        quote = quote || reserved.contains(c);
    }
    QString result;
    for (const QChar c : argument) {
        // Backslashes are added only inside quotes, while the percent sign below is doubled either
        // way: `a$b` becomes `"a\$b"`, and `50%` becomes `50%%` without quotes.
        if (quote
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))) {
            result += QLatin1Char('\\');
        }
        result += c;
        if (c == QLatin1Char('%')) {
            result += QLatin1Char('%'); // a literal percent sign, not a field code
        }
    }
    return quote ? QLatin1Char('"') + result + QLatin1Char('"') : result;
}

QString escapeValue(const QString& value)
{
    QString result;
    // A single pass over the input, so the backslash written for a newline is not escaped again.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString autostartEntry(const QString& name, const QString& executablePath, bool enabled)
{
    // TryExec lets the session skip an entry whose program was removed; the delay and the two
    // panel keys start Corvala once the desktop's tray can take its icon.
    QString entry
        = QStringLiteral("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=%1\n"
                         "Exec=%2 --autostart\n"
                         "TryExec=%3\n"
                         "Icon=corvala\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n"
                         "X-GNOME-Autostart-Delay=%4\n"
                         "X-KDE-autostart-after=panel\n"
                         "X-LXQt-Need-Tray=true\n")
              .arg(escapeValue(name), escapeValue(quoteExecArgument(executablePath)), escapeValue(executablePath))
              .arg(AutostartDelaySeconds);
    // Hidden=true alone is enough for autostartEnabled() to return false, although the GNOME key
    // above still says true.
    if (!enabled) {
        entry += QLatin1String("Hidden=true\n");
    }
    return entry;
}

bool autostartEnabled(const QByteArray& content)
{
    bool inMainGroup = false;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // Keys count only in the main group; a later header, such as that of an action, ends
            // it.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const int equals = line.indexOf('=');
        if (!inMainGroup || equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // What the desktops' own start-up settings write to turn an entry off without removing it.
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    // An entry is on unless it says otherwise, so empty content counts as enabled too.
    return true;
}

} // namespace DesktopEntry
