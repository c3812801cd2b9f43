/*
 * Runs a child on a new pseudo-terminal and drives it from the master side. The waits and finish
 * share one reader, readSome, which appends to output_; waitFor then moves matched_ past its text,
 * so successive waits must name texts in the order they appear. A pid_ above 0 means a child still
 * to be reaped, by finish or else by the destructor.
 */
#include "Programs/quorlin/core/char/tests/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "tests/support/temp_root.h"

namespace chartest {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative time as no limit.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string> &argv, int cols, int rows, const char *term) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader can take a controlling terminal, so this comes before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(slave);
    close(master_);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    testsupport::exec_child(argv, {std::string("TERM=") + term});
  }
  // While the parent held the slave open, reading the master would not report the child's end.
  close(slave);
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProgram::readSome(int milliseconds) {
  pollfd ready{master_, POLLIN, 0};
  // A timeout counts as "no end yet"; the caller's deadline stops its loop.
  if (poll(&ready, 1, milliseconds) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return n < 0 && errno == EINTR;  // EIO: the program has ended
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool PtyProgram::waitFor(const std::string &text, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const std::size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    const int left = millisecondsLeft(deadline);
    if (left == 0 || !readSome(left)) return false;
  }
}

void PtyProgram::type(const std::string &keys) {
  const ssize_t written = write(master_, keys.data(), keys.size());
  (void)written;
}

void PtyProgram::resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

int PtyProgram::finish(int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  bool ended = false;
  while (!ended && millisecondsLeft(deadline) > 0) ended = !readSome(millisecondsLeft(deadline));
  int status = 0;
  // The end of the output comes as the program exits.
  if (!ended || pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
  // Once reaped, the number may belong to another process, so the destructor must not signal it.
  pid_ = -1;
  // Death by a signal reads as in a shell: SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace chartest
