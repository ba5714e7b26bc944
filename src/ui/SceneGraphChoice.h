// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

// Chooses how Qt Quick draws the windows. Without a GPU, OpenGL is emulated on the CPU (llvmpipe),
// which for windows as small as Corvala's costs far more time and memory than Qt Quick's own
// software renderer: a first card took half a second of CPU.
class SceneGraphChoice
{
public:
    // True when the software renderer should draw: no GPU device under deviceRoot (normally "/dev"),
    // or Mesa told to render in software. A renderer the user named in the environment is Qt's to
    // apply, and wins.
    static bool softwareWanted(const QProcessEnvironment& environment, const QString& deviceRoot);
    // Applies the choice for this machine; call it before the first window. True when the software
    // renderer was chosen.
    static bool apply();
};
