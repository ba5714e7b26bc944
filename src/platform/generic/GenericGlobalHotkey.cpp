// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlobalHotkey.h"

namespace {

// Where no desktop-wide key can be had at all: shown, never grabbed.
class GenericGlobalHotkey : public GlobalHotkey
{
public:
    using GlobalHotkey::GlobalHotkey;

    bool isSupported() const override { return false; }
    bool isActive() const override { return false; }
    bool grab() override
    {
        setProblem(tr("The shortcut is not available on this system."));
        return false;
    }
    void release() override { }
};

} // namespace

GlobalHotkey* GlobalHotkey::create(bool waylandSession, QObject* parent)
{
    Q_UNUSED(waylandSession)
    return new GenericGlobalHotkey(parent);
}
