// A private X server for one test: Xvfb on a display number it picks itself
// (-displayfd), reachable only through its local socket (-nolisten tcp), and
// stopped by its own process id.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class XServer {
 public:
  // Starts the server and waits, at most timeout_ms, until it names its
  // display; throws when it does not.
  explicit XServer(const std::string &screen = "1280x1024x24", int timeout_ms = 20000);
  ~XServer();
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;

  // ":N".
  const std::string &display() const { return display_; }
  // "DISPLAY=:N", for the environment of a program run on it.
  std::string display_env() const { return "DISPLAY=" + display_; }
  // Points this process's DISPLAY at the server.
  void export_display() const;

 private:
  pid_t pid_ = -1;
  // A forked child that exits runs this destructor too: only the process
  // that started the server stops it.
  pid_t owner_ = -1;
  std::string display_;
};

}  // namespace testsupport
