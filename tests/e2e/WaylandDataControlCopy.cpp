// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A native Wayland application's copy in several formats at once, which wl-copy cannot make: takes
// the clipboard through the data-control protocol (no window or focus needed) and serves each
// format's bytes, read from a file, until another client takes it.
//
//   corvala-wayland-copy [--never-answer] MIME-TYPE FILE [MIME-TYPE FILE]...
//
// Prints "owner" once the compositor has made it the clipboard's owner; exits 0 when another client
// takes the clipboard. With --never-answer it offers the formats but never writes nor closes what a
// reader is given, as a hung application does. With --burst N it sets N selections in a row, as
// fast as the compositor takes them, serves each until it is replaced, prints "burst" and exits 0.
// With --never-answer-type TYPE it answers every type but that one. With --hold it keeps every
// request until a line comes on standard input, then answers them all, prints "released" and exits.

#include "wlr-data-control-unstable-v1-client.h"

#include <wayland-client.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

struct Copy
{
    std::map<std::string, std::string> formats;
    bool neverAnswer = false;
    // The one type never answered, when set.
    std::string neverAnswered;
    // Answers wait for a line on standard input, as a busy application's do.
    bool hold = false;
    std::vector<std::pair<int, std::string>> held;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    bool cancelled = false;
    // What readers were given and never got an answer: kept open, so they wait.
    std::vector<int> unanswered;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* copy = static_cast<Copy*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !copy->seat) {
        copy->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
        copy->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

void globalRemoved(void*, wl_registry*, uint32_t) { }

const wl_registry_listener registryListener{global, globalRemoved};

// Writes the format's bytes and closes; a reader that closed its end first is said on standard
// output ("broken pipe"): an owner that does not ignore SIGPIPE would have died of it.
void answer(const Copy& copy, int fd, const std::string& mimeType)
{
    const auto format = copy.formats.find(mimeType);
    if (format != copy.formats.end()) {
        const std::string& bytes = format->second;
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (result < 0 && errno == EINTR) {
                continue;
            }
            if (result <= 0) {
                if (errno == EPIPE) {
                    std::printf("broken pipe\n");
                    std::fflush(stdout);
                }
                // The reader went away; the next one gets the whole text again.
                break;
            }
            written += static_cast<size_t>(result);
        }
    }
    ::close(fd);
}

void send(void* data, zwlr_data_control_source_v1*, const char* mimeType, int32_t fd)
{
    auto* copy = static_cast<Copy*>(data);
    // What readers asked for, for the test to see which types were read.
    std::printf("asked %s\n", mimeType);
    std::fflush(stdout);
    if (copy->hold) {
        copy->held.emplace_back(fd, mimeType);
        return;
    }
    if (copy->neverAnswer || copy->neverAnswered == mimeType) {
        copy->unanswered.push_back(fd);
        return;
    }
    answer(*copy, fd, mimeType);
}

void cancelled(void* data, zwlr_data_control_source_v1*)
{
    static_cast<Copy*>(data)->cancelled = true;
}

const zwlr_data_control_source_v1_listener sourceListener{send, cancelled};

void burstCancelled(void*, zwlr_data_control_source_v1* source)
{
    zwlr_data_control_source_v1_destroy(source);
}

const zwlr_data_control_source_v1_listener burstListener{send, burstCancelled};

} // namespace

int main(int argc, char** argv)
{
    Copy copy;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--never-answer") == 0) {
        copy.neverAnswer = true;
        ++i;
    }
    if (i + 1 < argc && std::strcmp(argv[i], "--never-answer-type") == 0) {
        copy.neverAnswered = argv[i + 1];
        i += 2;
    }
    if (i < argc && std::strcmp(argv[i], "--hold") == 0) {
        copy.hold = true;
        ++i;
    }
    int burst = 0;
    if (i + 1 < argc && std::strcmp(argv[i], "--burst") == 0) {
        burst = std::atoi(argv[i + 1]);
        i += 2;
    }
    std::vector<std::string> order;
    for (; i + 1 < argc; i += 2) {
        std::ifstream file(argv[i + 1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
            return 2;
        }
        copy.formats[argv[i]].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        order.emplace_back(argv[i]);
    }
    if (i != argc || order.empty()) {
        std::fprintf(stderr,
                     "usage: %s [--never-answer | --never-answer-type TYPE] [--hold] [--burst N] MIME-TYPE FILE "
                     "[MIME-TYPE FILE]...\n",
                     argv[0]);
        return 2;
    }
    // A reader that goes away mid-write must not end the owner.
    std::signal(SIGPIPE, SIG_IGN);

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot connect to the Wayland compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &copy);
    wl_display_roundtrip(display);
    if (!copy.seat || !copy.manager) {
        std::fprintf(stderr, "the compositor offers no seat or no data-control\n");
        return 1;
    }

    if (burst > 0) {
        zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(copy.manager, copy.seat);
        for (int n = 0; n < burst; ++n) {
            zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(copy.manager);
            for (const std::string& mimeType : order) {
                zwlr_data_control_source_v1_offer(source, mimeType.c_str());
            }
            zwlr_data_control_source_v1_add_listener(source, &burstListener, &copy);
            zwlr_data_control_device_v1_set_selection(device, source);
            // This client's own queue must not fill either.
            if (n % 50 == 49 && wl_display_roundtrip(display) < 0) {
                std::fprintf(stderr, "the compositor ended the burst\n");
                return 1;
            }
        }
        if (wl_display_roundtrip(display) < 0) {
            return 1;
        }
        std::printf("burst\n");
        std::fflush(stdout);
        zwlr_data_control_device_v1_destroy(device);
        wl_display_disconnect(display);
        return 0;
    }

    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(copy.manager);
    for (const std::string& mimeType : order) {
        zwlr_data_control_source_v1_offer(source, mimeType.c_str());
    }
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &copy);
    zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(copy.manager, copy.seat);
    zwlr_data_control_device_v1_set_selection(device, source);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "the compositor refused the copy\n");
        return 1;
    }
    std::printf("owner\n");
    std::fflush(stdout);

    if (copy.hold) {
        // Served until a line comes on standard input, also once another client took the
        // clipboard: then every held answer is written, and it ends.
        for (;;) {
            while (wl_display_prepare_read(display) != 0) {
                wl_display_dispatch_pending(display);
            }
            wl_display_flush(display);
            pollfd waiting[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
            if (::poll(waiting, 2, -1) < 0 && errno != EINTR) {
                wl_display_cancel_read(display);
                return 1;
            }
            if (waiting[0].revents & POLLIN) {
                wl_display_read_events(display);
            } else {
                wl_display_cancel_read(display);
            }
            wl_display_dispatch_pending(display);
            if (waiting[1].revents & (POLLIN | POLLHUP)) {
                break;
            }
        }
        for (const auto& [fd, mimeType] : copy.held) {
            answer(copy, fd, mimeType);
        }
        std::printf("released\n");
        std::fflush(stdout);
        zwlr_data_control_source_v1_destroy(source);
        zwlr_data_control_device_v1_destroy(device);
        wl_display_disconnect(display);
        return 0;
    }
    while (!copy.cancelled && wl_display_dispatch(display) >= 0) { }
    const bool replaced = copy.cancelled;
    for (const int fd : copy.unanswered) {
        ::close(fd);
    }
    zwlr_data_control_source_v1_destroy(source);
    zwlr_data_control_device_v1_destroy(device);
    zwlr_data_control_manager_v1_destroy(copy.manager);
    wl_seat_destroy(copy.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return replaced ? 0 : 1;
}
