// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkWatch.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

struct NetworkWatch::Private
{
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    // Unknown until the first question, and after each report of the kernel.
    bool known = false;
    bool usable = false;
};

NetworkWatch::NetworkWatch(std::function<bool()> look, QObject* parent)
    : QObject(parent)
    , m_look(std::move(look))
    , d(std::make_unique<Private>())
{
    // Links coming and going, addresses added and removed: all that can change the answer.
    d->fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (d->fd == -1 || ::bind(d->fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        qWarning() << "Network changes not watched, each copy looks at the interfaces:" << std::strerror(errno);
        if (d->fd != -1) {
            ::close(d->fd);
            d->fd = -1;
        }
        return;
    }
    d->notifier = std::make_unique<QSocketNotifier>(d->fd, QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // What changed does not matter, only that something did: the reports are read and dropped.
        char buffer[8192];
        ssize_t got = 0;
        do {
            got = ::recv(d->fd, buffer, sizeof(buffer), 0);
        } while (got > 0 || (got == -1 && errno == EINTR));
        // ENOBUFS: reports were lost, which is a change all the same.
        d->known = false;
        emit changed();
    });
}

NetworkWatch::~NetworkWatch()
{
    d->notifier.reset();
    if (d->fd != -1) {
        ::close(d->fd);
    }
}

bool NetworkWatch::usable()
{
    if (d->fd == -1) {
        return m_look();
    }
    if (!d->known) {
        d->usable = m_look();
        d->known = true;
    }
    return d->usable;
}

bool NetworkWatch::watching() const
{
    return d->fd != -1;
}
