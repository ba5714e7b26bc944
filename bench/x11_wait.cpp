// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for windows of the benchmarks on the X server, blocked on its events, so the waiting takes
// no CPU from the program measured.
//   x11_wait tray CLASS PROGRAM [ARGS...]   starts PROGRAM, prints its pid and the milliseconds
//                                           until its tray icon (a window of CLASS, at most
//                                           64 pixels wide) is mapped
//   x11_wait open CLASS                     clicks the tray icon of CLASS, prints the milliseconds
//                                           until a larger window of CLASS shows painted content
//   x11_wait maps CLASS SECONDS             prints how many larger windows of CLASS were mapped
//   x11_wait painted CLASS                  prints the time (CLOCK_MONOTONIC, milliseconds) when
//                                           a larger window of CLASS mapped from now on first
//                                           shows painted content
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

xcb_connection_t* connection = nullptr;
xcb_window_t root = 0;
constexpr int IconWidthLimit = 64;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

bool hasClass(xcb_window_t window, const std::string& wanted)
{
    auto prop = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!prop) {
        return false;
    }
    const char* data = static_cast<const char*>(xcb_get_property_value(prop.get()));
    const int length = xcb_get_property_value_length(prop.get());
    // "instance\0class\0": either part names the program.
    for (int start = 0; start < length;) {
        const std::string part(data + start, strnlen(data + start, length - start));
        if (part == wanted) {
            return true;
        }
        start += int(part.size()) + 1;
    }
    return false;
}

int width(xcb_window_t window)
{
    auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->width : 0;
}

bool mapped(xcb_window_t window)
{
    auto attributes
        = reply(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

void watch(xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

void allWindows(xcb_window_t parent, std::vector<xcb_window_t>& found)
{
    auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
    if (!tree) {
        return;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        found.push_back(children[i]);
        allWindows(children[i], found);
    }
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Painted means more than a handful of colours: before its first frame a window is one flat colour.
bool painted(xcb_window_t window)
{
    auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) {
        return false;
    }
    auto image = reply(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    if (!image) {
        return false;
    }
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    const int count = xcb_get_image_data_length(image.get()) / 4;
    std::unordered_set<uint32_t> colours;
    for (int i = 0; i < count && colours.size() <= 16; i += 7) {
        colours.insert(pixels[i]);
    }
    return colours.size() > 16;
}

// Waits until a window of `wmClass` wider than a tray icon is mapped and painted, at most 30 s
// after `start`; says so on standard error when none was.
bool untilPainted(const std::string& wmClass, std::chrono::steady_clock::time_point start)
{
    const uint8_t damageBase = xcb_get_extension_data(connection, &xcb_damage_id)->first_event;
    xcb_window_t shown = 0;
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        Reply<xcb_generic_event_t> event = reply(raw);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            watch(reinterpret_cast<xcb_create_notify_event_t*>(raw)->window);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY && !shown) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(raw)->window;
            if (hasClass(window, wmClass) && width(window) > IconWidthLimit) {
                shown = window;
                const xcb_damage_damage_t damage = xcb_generate_id(connection);
                xcb_damage_create(connection, damage, shown, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == damageBase + XCB_DAMAGE_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
            xcb_damage_subtract(connection, notify->damage, XCB_NONE, XCB_NONE);
            if (painted(shown)) {
                return true;
            }
        }
        if (msSince(start) > 30000) {
            break;
        }
    }
    std::fprintf(stderr, "no painted window of %s\n", wmClass.c_str());
    return false;
}

int tray(const std::string& wmClass, char** program)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(program[0], program);
        _exit(127);
    }
    auto isIcon = [&](xcb_window_t window) {
        return hasClass(window, wmClass) && width(window) <= IconWidthLimit && mapped(window);
    };
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!xcb_connection_has_error(connection)) {
        // Woken by the X server; the timeout only notices a program that ended without an icon.
        poll(&fd, 1, 200);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended without a tray icon\n", program[0]);
            return 1;
        }
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> event = reply(raw);
            const uint8_t type = event->response_type & 0x7f;
            xcb_window_t window = 0;
            if (type == XCB_CREATE_NOTIFY) {
                window = reinterpret_cast<xcb_create_notify_event_t*>(raw)->window;
                watch(window);
            } else if (type == XCB_MAP_NOTIFY) {
                window = reinterpret_cast<xcb_map_notify_event_t*>(raw)->window;
            } else {
                continue;
            }
            // Also checked at creation: it may have been mapped before the watch took effect.
            if (isIcon(window)) {
                std::printf("%d %.0f\n", int(pid), msSince(start));
                return 0;
            }
        }
        xcb_flush(connection);
    }
    return 1;
}

int open(const std::string& wmClass)
{
    std::vector<xcb_window_t> windows;
    allWindows(root, windows);
    xcb_window_t icon = 0;
    for (xcb_window_t window : windows) {
        if (hasClass(window, wmClass)) {
            if (width(window) <= IconWidthLimit) {
                icon = mapped(window) ? window : icon;
            } else {
                watch(window);
            }
        }
    }
    if (!icon) {
        std::fprintf(stderr, "no tray icon of %s\n", wmClass.c_str());
        return 1;
    }
    auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, icon), nullptr));
    auto place = reply(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, icon, root, geometry->width / 2, geometry->height / 2),
        nullptr));
    xcb_damage_query_version_unchecked(connection, 1, 1);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, place->dst_x, place->dst_y, 0);
    xcb_flush(connection);
    const auto start = std::chrono::steady_clock::now();
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
    if (!untilPainted(wmClass, start)) {
        return 1;
    }
    std::printf("%.0f\n", msSince(start));
    return 0;
}

int paintedAt(const std::string& wmClass)
{
    xcb_damage_query_version_unchecked(connection, 1, 1);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::vector<xcb_window_t> windows;
    allWindows(root, windows);
    for (xcb_window_t window : windows) {
        watch(window);
    }
    xcb_flush(connection);
    // Ready to see the window: whoever waits for this line may make it appear now.
    std::printf("ready\n");
    std::fflush(stdout);
    if (!untilPainted(wmClass, std::chrono::steady_clock::now())) {
        return 1;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%.3f\n", double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
    return 0;
}

int maps(const std::string& wmClass, int seconds)
{
    std::vector<xcb_window_t> windows;
    allWindows(root, windows);
    for (xcb_window_t window : windows) {
        watch(window);
    }
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    const auto start = std::chrono::steady_clock::now();
    int count = 0;
    std::set<std::pair<xcb_window_t, uint16_t>> counted;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (msSince(start) < seconds * 1000.0) {
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> event = reply(raw);
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                watch(reinterpret_cast<xcb_create_notify_event_t*>(raw)->window);
            } else if (type == XCB_MAP_NOTIFY) {
                // Each map comes to the window's watch and to its parent's, with one sequence
                // number; a window mapped at once after it was made may come to its parent's only.
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(raw);
                if (counted.insert({map->window, map->sequence}).second && hasClass(map->window, wmClass)
                    && width(map->window) > IconWidthLimit) {
                    ++count;
                }
            }
        }
        xcb_flush(connection);
    }
    std::printf("%d\n", count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if ((mode != "tray" || argc < 4) && (mode != "open" || argc != 3) && (mode != "maps" || argc != 4)
        && (mode != "painted" || argc != 3)) {
        std::fprintf(
            stderr, "usage: x11_wait tray CLASS PROGRAM [ARGS...] | open CLASS | maps CLASS SECONDS | painted CLASS\n");
        return 2;
    }
    int screen = 0;
    connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i) {
        xcb_screen_next(&it);
    }
    root = it.data->root;
    if (mode == "tray") {
        return tray(argv[2], argv + 3);
    }
    if (mode == "open") {
        return open(argv[2]);
    }
    if (mode == "painted") {
        return paintedAt(argv[2]);
    }
    return maps(argv[2], std::atoi(argv[3]));
}
