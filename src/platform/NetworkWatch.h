// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Whether some network could carry a request, as `look` tells it. On Linux the answer is kept and
// looked at again only after the kernel reported a change of a link or an address, so a copy costs
// no walk over the interfaces; elsewhere each question looks. Nothing runs while nothing changes.
class NetworkWatch : public QObject
{
    Q_OBJECT

public:
    explicit NetworkWatch(std::function<bool()> look, QObject* parent = nullptr);
    ~NetworkWatch() override;

    bool usable();
    // True when the kernel's reports are heard; false: each question looks.
    bool watching() const;

signals:
    // The kernel reported a change: the next question looks again.
    void changed();

private:
    struct Private;
    std::function<bool()> m_look;
    std::unique_ptr<Private> d;
};
