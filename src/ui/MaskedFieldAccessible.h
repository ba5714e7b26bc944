// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QQuickTextInput;

// What a screen reader gets from a Qt Quick text field whose echo mode hides its text (the API key):
// Qt 5.15 hands such a field's text to the accessibility bus as typed, and drops its name. Installed,
// every Qt Quick text field keeps Qt's own accessibility, except that while it is masked its role
// is a password text, every text it reports (value, text ranges, the text around an offset) is the
// mask, and its name is its label.
namespace MaskedFieldAccessibility {

// Qt hides a masked field's Accessible.name; the field names itself through this property instead.
inline constexpr char LabelProperty[] = "accessibleLabel";

// Call once, before the first window; a second call does nothing.
void install();

// True while the field's echo mode hides what is typed.
bool masked(const QQuickTextInput& input);

// What the field shows in place of its text: one mask character per character typed.
QString mask(const QQuickTextInput& input);

} // namespace MaskedFieldAccessibility
