/*
 * Forks a child with its standard output and error tied to two pipes, which the parent reads into
 * result_. Both wait_for_line and finish read through poll against a deadline and add to the same
 * result, so text read while waiting for a line is still in the final result. A descriptor of -1
 * marks a pipe that has ended.
 */
#include "tests/support/in_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time as no limit. Less than a whole millisecond
// left counts as time up.
int left_ms(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Appends what fd has to text; false at its end.
bool read_some(int fd, std::string &text) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  text.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

Child::Child(const std::function<int()> &body) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  // Text still buffered at the fork would be copied into the child and written a second time, into
  // the pipe.
  fflush(stdout);
  fflush(stderr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    close(out[1]);
    close(err[1]);
    setvbuf(stdout, nullptr, _IONBF, 0);
    exit(body());
  }
  // The parent must drop its write ends, or the pipes would never report their end.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

// Reads what the child writes until both pipes end or the time is up.
void Child::drain(int timeout_ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (out_ >= 0 || err_ >= 0) {
    // poll skips a negative descriptor and leaves its revents 0, so a closed pipe needs no special
    // case.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const int left = left_ms(until);
    if (left == 0 || poll(fds, 2, left) <= 0) return;
    if (fds[0].revents && !read_some(out_, result_.out)) close(out_), out_ = -1;
    if (fds[1].revents && !read_some(err_, result_.err)) close(err_), err_ = -1;
  }
}

bool Child::wait_for_line(const std::string &line, int timeout_ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (result_.out.find(line) == std::string::npos) {
    if (out_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const int left = left_ms(until);
    if (left == 0 || poll(fds, 2, left) <= 0) return false;
    if (fds[0].revents && !read_some(out_, result_.out)) close(out_), out_ = -1;
    if (err_ >= 0 && fds[1].revents && !read_some(err_, result_.err)) close(err_), err_ = -1;
  }
  return true;
}

ChildResult Child::finish(int timeout_ms) {
  drain(timeout_ms);
  int status = 0;
  if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  // The child is reaped, so the destructor must not signal this pid, which the system may reuse.
  pid_ = -1;
  result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

ChildResult in_child(const std::function<int()> &body, int timeout_ms) {
  Child child(body);
  return child.finish(timeout_ms);
}

}  // namespace testsupport
