// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <cstring>

namespace {

struct Option
{
    const char* name;
    CommandLine::Action action;
};

const Option Options[] = {
    {"--open", CommandLine::Action::Open},
    {"--history", CommandLine::Action::History},
    {"--settings", CommandLine::Action::Settings},
    {"--autostart", CommandLine::Action::Autostart},
    {"--shorten", CommandLine::Action::Shorten},
    {"--restore", CommandLine::Action::Restore},
    {"--help", CommandLine::Action::Help},
    {"-h", CommandLine::Action::Help},
    {"--version", CommandLine::Action::Version},
    {"-v", CommandLine::Action::Version},
};

// Options QApplication, QGuiApplication and the xcb platform take out of argv themselves.
const char* const QtFlags[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb", "-sync"};
const char* const QtOptionsWithValue[] = {"-platform",
                                          "-platformpluginpath",
                                          "-platformtheme",
                                          "-plugin",
                                          "-qwindowgeometry",
                                          "-qwindowicon",
                                          "-qwindowtitle",
                                          "-session",
                                          "-display",
                                          "-geometry",
                                          "-title",
                                          "-icon",
                                          "-name",
                                          "-style",
                                          "-stylesheet"};
// These also take their value after "=".
const char* const QtOptionsWithJoinedValue[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

template <size_t N>
bool isOneOf(const QByteArray& argument, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (argument == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// Sorts the arguments in one pass: Corvala's own options first, then Qt's, which are skipped
// because Qt handles them. A conflict or an unknown option returns at once, so it wins over a help
// or version request seen earlier: "--help --bogus" gives UnknownOption.
CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    CommandLine result;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") {
            // Everything after is a plain argument, which Corvala ignores as before.
            break;
        }
        // Plain words, an empty argument and a lone "-" are passed over without an error.
        if (!argument.startsWith('-') || argument == "-") {
            continue;
        }
        const Option* own = nullptr;
        for (const Option& option : Options) {
            // Own options must match exactly, dashes included: "-open" is not taken here and ends
            // as UnknownOption.
            if (argument == option.name) {
                own = &option;
            }
        }
        if (own) {
            if (own->action == Action::Help) {
                // Only noted here, so that the remaining arguments are still checked; the answer
                // is given after the loop.
                help = true;
            } else if (own->action == Action::Version) {
                version = true;
            } else if (result.action == Action::Start || result.action == own->action) {
                // Start stands for no action chosen yet, so the first option sets it and repeating
                // the same one does no harm: "--open --open" gives Open.
                result.action = own->action;
            } else {
                // "--open --history" ends here, with "--history" as the argument reported.
                return {Action::TwoActions, argument};
            }
            continue;
        }
        // Qt reads "--platform" as "-platform".
        const QByteArray single = argument.startsWith("--") ? argument.mid(1) : argument;
        if (isOneOf(single, QtFlags)) {
            continue;
        }
        // In "-title --open" the second word is the title and must not count as an action. When
        // the value is missing, i passes argc and the loop simply ends.
        if (isOneOf(single, QtOptionsWithValue)) {
            // Qt takes the next argument as the value, whatever it looks like.
            ++i;
            continue;
        }
        bool joined = false;
        for (const char* prefix : QtOptionsWithJoinedValue) {
            // The size test demands a value: "-style=fusion" is accepted, a bare "-style=" is
            // reported as unknown.
            joined = joined || (single.startsWith(prefix) && single.size() > int(std::strlen(prefix)));
        }
        if (joined) {
            continue;
        }
        // The argument is returned as typed, with both dashes, not in the shortened form compared
        // above.
        return {Action::UnknownOption, argument};
    }
    // Asking for help or the version never acts on the running instance.
    if (help) {
        // Help wins over version, and both drop an action found on the way: "--open -v -h" gives
        // Help.
        return {Action::Help, {}};
    }
    if (version) {
        return {Action::Version, {}};
    }
    return result;
}
