// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GlobalHotkey.h"

#include <memory>

// Grabs Ctrl+Alt+V on the X11 root window; the answer is known at once.
class X11GlobalHotkey : public GlobalHotkey
{
    Q_OBJECT

public:
    explicit X11GlobalHotkey(QObject* parent = nullptr);
    ~X11GlobalHotkey() override;

    bool isSupported() const override;
    bool isActive() const override;
    bool grab() override;
    void release() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
