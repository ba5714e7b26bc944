// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// A shortener service's reading of a reply; a failure exactly when `shortUrl` is not valid.
struct ShortenerResponse
{
    QUrl longUrl;
    QUrl shortUrl;
};
