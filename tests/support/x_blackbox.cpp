#include "tests/support/x_blackbox.h"

#include <X11/Xlib.h>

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
    const RunResult found = run_on(display, {kXdotool, "search", field, "^" + text + "$"});
    std::vector<unsigned long> windows;
    std::istringstream lines(found.out);
    for (unsigned long id = 0; lines >> id;) windows.push_back(id);
    if (!windows.empty() || std::chrono::steady_clock::now() >= deadline) return windows;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string window_name(const std::string &display, unsigned long window) {
  const RunResult named = run_on(display, {kXdotool, "getwindowname", std::to_string(window)});
  if (named.status != 0 || named.out.empty()) return "";
  return named.out.substr(0, named.out.size() - 1);
}

std::optional<WindowGeometry> window_geometry(const std::string &display, unsigned long window) {
  const RunResult shown =
      run_on(display, {kXdotool, "getwindowgeometry", "--shell", std::to_string(window)});
  if (shown.status != 0) return std::nullopt;
  WindowGeometry geometry;
  std::istringstream lines(shown.out);
  for (std::string line; std::getline(lines, line);) {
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
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(connection, window, False, NoEventMask, &message);
  XCloseDisplay(connection);
  return true;
}

std::string screenshot(const std::string &display, const std::string &name) {
  const std::filesystem::path folder = std::filesystem::path(QUORLIN_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  run_on(display, {kImport, "-window", "root", path});
  return path;
}

}  // namespace testsupport
