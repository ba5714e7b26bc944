// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QQmlContext;
class WindowPlacement;

// Values the QML documents read as context properties, and the font their theme names.
class QmlEnvironment
{
public:
    // "compositor" (CompositingWatcher): "running" says whether windows may draw transparent shadows.
    // "donationPageUrl" (string): the web page the donate button opens.
    // "updateSourceAvailable" (bool): whether the deployment names an update feed to check.
    // "updateCheckBuilt" (bool): whether this build checks for updates at all; a distribution's
    // package updates through the package manager instead.
    // "windowInputShape" (WindowInputShape): limits a window's clicks to its card.
    // "windowPlacement" (WindowPlacement): where the windows go on the desktop.
    // Returns the placement, for the caller to tell it what the cards keep clear of.
    static WindowPlacement* publish(QQmlContext* context, bool updateSourceAvailable);
    // Registers the two weights of the theme's font the documents use (Roboto Regular and Bold)
    // with the application, once however often it is called; the documents then name the family only.
    static void registerFonts();
    // Registers the theme's font, then matches and draws the card's faces once, so that the first
    // card does not.
    static void warmUpCardFonts();
};
