// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QSslCertificate;
class QSslSocket;

// Trusts `certificates` on `socket` beside the system's roots, which Qt then still looks up as a
// chain needs them. Any list set through QSslConfiguration replaces that lookup: the whole system
// store would be parsed for the first request, tens of milliseconds and megabytes.
void trustExtraRoots(QSslSocket& socket, const QList<QSslCertificate>& certificates);
