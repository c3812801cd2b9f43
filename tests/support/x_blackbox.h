// Black-box helpers for X tests: what a person or a window manager does to a
// running client, from outside its process.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What a window is found by: its name (WM_NAME, the title) or the instance
// part of its WM_CLASS (a shell's widget name).
enum class WindowKey { Name, Instance };

// The windows whose name or instance is exactly text (xdotool search),
// waiting at most timeout_ms for at least one.
std::vector<unsigned long> find_windows(const std::string &display, const std::string &text,
                                        int timeout_ms = 10000, WindowKey key = WindowKey::Name);
// A window's name; "" when it has none or is gone.
std::string window_name(const std::string &display, unsigned long window);
// Where a window is on the screen and its size (xdotool); none when it is
// gone.
std::optional<WindowGeometry> window_geometry(const std::string &display, unsigned long window);

// Asks a window to close as a window manager does: a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind (xdotool's windowclose destroys the
// window instead). False when the display cannot be opened.
bool send_wm_delete(const std::string &display, unsigned long window);

// The viewable windows inside window, at any depth (a client's widgets
// that are on the screen); -1 when the display cannot be opened.
int viewable_descendants(const std::string &display, unsigned long window);
// The viewable top-level windows that bypass the window manager: posted
// menus, bubbles; -1 when the display cannot be opened.
int viewable_popups(const std::string &display);
// The colour of the screen at x, y as 0xRRGGBB; none when the display
// cannot be opened or the point is off the screen.
std::optional<unsigned long> screen_colour(const std::string &display, int x, int y);

// A picture of the whole screen for a person to look at, written to
// screenshots/<name>.png in the build tree; never compared. Its path.
std::string screenshot(const std::string &display, const std::string &name);

}  // namespace testsupport
