// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// The words for what a file action of FileActions did; empty when the user cancelled.
// `done` words a success, with %1 the path and %2 the count.
function words(result, done) {
    if (!result || result.outcome === "cancelled")
        return ""
    if (result.outcome === "done")
        return done.arg(result.path).arg(result.count)
    return qsTr("Could not use %1: %2").arg(result.path).arg(result.reason)
}
