// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceChoice.h"

ServiceChoice
ServiceChoice::resolve(const ServiceChoice& pinned, const ServiceChoice& user, const ServiceChoice& defaults)
{
    ServiceChoice result;
    result.kind = !pinned.kind.isEmpty() ? pinned.kind : !user.kind.isEmpty() ? user.kind : defaults.kind;
    // With "kutt" pinned and "shlink" as the user's kind, the result is "kutt" and the user's
    // address and key are left out. If no kind is set at all, both flags are false, as two empty
    // kinds would otherwise count as equal.
    const bool userApplies = !result.kind.isEmpty() && user.kind == result.kind;
    const bool defaultsApply = !result.kind.isEmpty() && defaults.kind == result.kind;

    const auto pick = [&](QString ServiceChoice::*field, bool fromDefaults) {
        // Pinned values are taken without comparing kinds, even when `pinned.kind` is empty.
        if (!(pinned.*field).isEmpty()) {
            return pinned.*field;
        }
        if (userApplies && !(user.*field).isEmpty()) {
            return user.*field;
        }
        return fromDefaults && defaultsApply ? defaults.*field : QString();
    };
    result.url = pick(&ServiceChoice::url, true);
    result.domain = pick(&ServiceChoice::domain, true);
    // The build holds no secret.
    result.key = pick(&ServiceChoice::key, false);
    return result;
}
