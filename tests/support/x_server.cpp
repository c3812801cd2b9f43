/*
 * Forks and execs Xvfb, then learns its display number through a pipe whose write end the server
 * inherits. The constructor returns only once that number has arrived, so the display name can be
 * used at once; the destructor terminates the server and reaps it.
 */
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr const char *kXvfb = "/usr/bin/Xvfb";

// The display number the server writes on fd, "N\n"; "" after timeout_ms.
std::string read_display_number(int fd, int timeout_ms) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return "";
    pollfd ready = {fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return "";
    char c = 0;
    // End of file, as when the server dies before it names a display, ends the wait at once.
    if (read(fd, &c, 1) != 1) return "";
    number += c;
  }
  number.pop_back();
  return number;
}

}  // namespace

XServer::XServer(const std::string &screen, int timeout_ms) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
  owner_ = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(channel[0]);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(channel[1]);
    execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
          screen.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  // Only the child may hold the write end now; otherwise its death would give read no end of file
  // and cost the whole timeout.
  close(channel[1]);
  const std::string number = read_display_number(channel[0], timeout_ms);
  close(channel[0]);
  if (number.empty()) {
    // A constructor that throws runs no destructor, so the child is killed and reaped here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb named no display");
  }
  display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ <= 0 || getpid() != owner_) return;
  kill(pid_, SIGTERM);
  // A signal may interrupt the wait; stopping there could leave a zombie.
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void XServer::export_display() const { setenv("DISPLAY", display_.c_str(), 1); }

}  // namespace testsupport
