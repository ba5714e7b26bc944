#pragma once

#include <QByteArrayList>

// The lines of an application log that tell of a fault in a QML document: a warning naming a
// document (the engine's and console.warn's), one of the "qml" category, a ReferenceError or
// TypeError, a binding loop. What a document only reports (console.log) is no fault.
inline QByteArrayList qmlWarnings(const QByteArray& log)
{
    QByteArrayList found;
    for (const QByteArray& line : log.split('\n')) {
        const bool warning
            = line.contains("] Warning - ") || line.contains("] Critical - ") || line.contains("] Fatal - ");
        const bool qml = line.contains(".qml") || line.contains("qml:") || line.contains("ReferenceError")
            || line.contains("TypeError") || line.contains("Binding loop");
        if (warning && qml) {
            found.append(line);
        }
    }
    return found;
}
