// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkWatch.h"

struct NetworkWatch::Private
{
};

NetworkWatch::NetworkWatch(std::function<bool()> look, QObject* parent)
    : QObject(parent)
    , m_look(std::move(look))
{ }

NetworkWatch::~NetworkWatch() = default;

bool NetworkWatch::usable()
{
    // Asked afresh each time, as no watch would say when a kept answer goes stale; an empty
    // function would throw here.
    return m_look();
}

bool NetworkWatch::watching() const
{
    return false;
}
