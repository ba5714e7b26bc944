// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The update library's function interface. Configuration calls come before
// win_sparkle_init(); win_sparkle_cleanup() ends everything, a running check included.
// Every call is made on the GUI thread.

extern "C" {

// The HTTPS address of the appcast; copied.
void win_sparkle_set_appcast_url(const char* url);
// Zero-terminated UTF-16 strings; copied.
void win_sparkle_set_app_details(const char16_t* company_name, const char16_t* app_name, const char16_t* app_version);
// 0 switches the library's own periodic checks off.
void win_sparkle_set_automatic_check_for_updates(int state);
// The PEM text of the DSA public key that signs updates; returns 1 when accepted, else 0.
int win_sparkle_set_dsa_pub_pem(const char* dsa_pub_pem);
void win_sparkle_init();
// Starts a check in the background and shows a dialog when a newer version exists.
void win_sparkle_check_update_with_ui();
void win_sparkle_cleanup();
}
