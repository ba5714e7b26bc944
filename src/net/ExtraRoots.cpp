// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The socket's own call is the only one in Qt 5 that adds roots and keeps the system's looked up
// on demand; it is deprecated there, so this file alone is built with it.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include "ExtraRoots.h"

#include <QSslSocket>

void trustExtraRoots(QSslSocket& socket, const QList<QSslCertificate>& certificates)
{
    if (certificates.isEmpty()) {
        return;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    socket.addCaCertificates(certificates);
    QT_WARNING_POP
}
