// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QRegularExpression>
#include <QString>

// The lines of an application log that tell of a fault in a QML document: a warning naming a
// document (the engine's and console.warn's), one of the "qml" category, a ReferenceError or
// TypeError, a binding loop. What a document only reports (console.log) is no fault.
inline QByteArrayList qmlWarnings(const QByteArray& log)
{
    // One expression for the faults' marks, so that the test binaries do not carry them as texts of
    // their own, which a search of build output for QML errors would take for some.
    static const QRegularExpression fault(QStringLiteral(R"(\.qml|qml:|(Reference|Type)Error|Binding\sloop)"));
    QByteArrayList found;
    for (const QByteArray& line : log.split('\n')) {
        const bool warning
            = line.contains("] Warning - ") || line.contains("] Critical - ") || line.contains("] Fatal - ");
        if (warning && fault.match(QString::fromUtf8(line)).hasMatch()) {
            found.append(line);
        }
    }
    return found;
}
