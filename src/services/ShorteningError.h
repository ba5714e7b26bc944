// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

// Why a link was not shortened, on its way from where it is known to whoever tells the user.
struct ShorteningError
{
    enum class Kind {
        // The service lacks something it needs: its key, or a server address it can use.
        Setup,
        // The service's reply said no, or could not be read.
        Service,
        // No reply came: the connection or the server failed.
        Connection,
        // The daily quota is used up.
        Quota,
        // Nothing on the clipboard to shorten, or a link short already.
        Clipboard,
    };
    // What the user can do about it.
    enum class Remedy {
        None,
        // Open the Service screen and enter what is missing.
        ChooseService,
        // The service refused the key: open the Service screen to check it.
        CheckKey,
    };

    Kind kind = Kind::Service;
    // One sentence for the user from the layer that knows what failed; never a secret.
    QString detail;
    Remedy remedy = Remedy::None;
    // The long link the request was for; empty when there was none.
    QString link{};
};

Q_DECLARE_METATYPE(ShorteningError)
