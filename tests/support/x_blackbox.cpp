/*
 * Acts on and inspects the windows of another process in two ways: by running xdotool or import
 * with a DISPLAY setting, and through short Xlib connections opened for one question. The window
 * ids that find_windows returns are what the calls on a single window take. Each call names its
 * display and keeps no connection afterwards, so the calls share no state and need no setup.
 */
#include "tests/support/x_blackbox.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/temp_root.h"

namespace testsupport {

namespace {

constexpr const char *kXdotool = "/usr/bin/xdotool";
constexpr const char *kImport = "/usr/bin/import";

RunResult run_on(const std::string &display, const std::vector<std::string> &argv) {
  return run(argv, "", {"DISPLAY=" + display});
}

}  // namespace

std::vector<unsigned long> find_windows(const std::string &display, const std::string &text,
                                        int timeout_ms, WindowKey key) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  const char *field = key == WindowKey::Name ? "--name" : "--classname";
  for (;;) {
    // xdotool reads the pattern as a regular expression; the anchors turn its substring search
    // into a whole match, so "Mail" does not also find "Mail setup".
    const RunResult found = run_on(display, {kXdotool, "search", field, "^" + text + "$"});
    std::vector<unsigned long> windows;
    std::istringstream lines(found.out);
    // Ids are read as decimal numbers up to the first thing that is not one, so empty output gives
    // an empty list.
    for (unsigned long id = 0; lines >> id;) windows.push_back(id);
    // The deadline is checked after the search, so even a timeout of 0 looks once, and running out
    // of time returns the empty list.
    if (!windows.empty() || std::chrono::steady_clock::now() >= deadline) return windows;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string window_name(const std::string &display, unsigned long window) {
  const RunResult named = run_on(display, {kXdotool, "getwindowname", std::to_string(window)});
  if (named.status != 0 || named.out.empty()) return "";
  // Drops the last character, the newline xdotool ends its output with.
  return named.out.substr(0, named.out.size() - 1);
}

std::optional<WindowGeometry> window_geometry(const std::string &display, unsigned long window) {
  const RunResult shown =
      run_on(display, {kXdotool, "getwindowgeometry", "--shell", std::to_string(window)});
  if (shown.status != 0) return std::nullopt;
  WindowGeometry geometry;
  std::istringstream lines(shown.out);
  for (std::string line; std::getline(lines, line);) {
    // Lines have the form KEY=number, as in WIDTH=640; other keys are parsed and ignored, and a
    // field without a line stays 0.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::stoi(line.substr(equals + 1));
    if (key == "X") geometry.x = value;
    if (key == "Y") geometry.y = value;
    if (key == "WIDTH") geometry.width = value;
    if (key == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

bool send_wm_delete(const std::string &display, unsigned long window) {
  Display *connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XEvent message = {};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib take data.l, whose elements are longs whatever the size of a long.
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(connection, window, False, NoEventMask, &message);
  // Closing also sends what is still buffered, so the event needs no flush of its own.
  XCloseDisplay(connection);
  return true;
}

namespace {

// The display opened for one question, closed when it is answered.
class Connection {
 public:
  explicit Connection(const std::string &display) : display_(XOpenDisplay(display.c_str())) {}
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  Display *get() const { return display_; }

 private:
  Display *display_;
};

std::vector<Window> childrenOf(Display *display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned count = 0;
  std::vector<Window> list;
  // A failed query looks the same to the caller as a window without children: an empty list.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return list;
  list.assign(children, children + count);
  if (children) XFree(children);
  return list;
}

bool viewable(Display *display, Window window, bool *overrideRedirect = nullptr) {
  XWindowAttributes attributes = {};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  if (overrideRedirect) *overrideRedirect = attributes.override_redirect;
  return attributes.map_state == IsViewable;
}

// Goes only into viewable children, since nothing below an unmapped window can be viewable. The
// window itself is not counted: one viewable child that holds two viewable children gives 3.
int countViewable(Display *display, Window window) {
  int count = 0;
  for (Window child : childrenOf(display, window))
    if (viewable(display, child)) count += 1 + countViewable(display, child);
  return count;
}

}  // namespace

int viewable_descendants(const std::string &display, unsigned long window) {
  const Connection connection(display);
  if (!connection.get()) return -1;
  return countViewable(connection.get(), window);
}

int viewable_popups(const std::string &display) {
  const Connection connection(display);
  if (!connection.get()) return -1;
  int count = 0;
  for (Window child : childrenOf(connection.get(), DefaultRootWindow(connection.get()))) {
    bool overrideRedirect = false;
    if (viewable(connection.get(), child, &overrideRedirect) && overrideRedirect) ++count;
  }
  return count;
}

std::optional<unsigned long> screen_colour(const std::string &display, int x, int y) {
  const Connection connection(display);
  Display *d = connection.get();
  // The point is checked first because XGetImage on an area outside the root window is a protocol
  // error, on which Xlib's default handler ends the process.
  if (!d || x < 0 || y < 0 || x >= DisplayWidth(d, DefaultScreen(d)) ||
      y >= DisplayHeight(d, DefaultScreen(d))) {
    return std::nullopt;
  }
  XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  XColor colour = {};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &colour);
  // XColor channels are 16 bits wide and the top byte of each is kept: red 0xffff, green 0x8080
  // and blue 0 give 0xff8000.
  return ((colour.red >> 8) << 16) | ((colour.green >> 8) << 8) | (colour.blue >> 8);
}

std::string screenshot(const std::string &display, const std::string &name) {
  const std::filesystem::path folder = std::filesystem::path(QUORLIN_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  run_on(display, {kImport, "-window", "root", path});
  return path;
}

}  // namespace testsupport
