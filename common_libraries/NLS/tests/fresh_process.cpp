/*
 * Runs a test body in a forked child and returns what it printed on both streams, along with how
 * it ended. The parent reads both pipes together until each reports its end, then collects the
 * child. Reading them one after the other could block for good once the child filled the other
 * pipe.
 */
#include "common_libraries/NLS/tests/fresh_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

ChildOutput inFreshProcess(const std::function<void()> &body) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe failed");
  // Text still buffered at the fork would be copied into the child and printed a second time, into
  // its pipe.
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    body();
    fflush(stdout);
    fflush(stderr);
    // _exit skips the exit handlers and static destructors inherited from the parent.
    _exit(0);
  }
  // The parent's write ends must go, or read would never report the end of the output.
  close(out[1]);
  close(err[1]);
  ChildOutput result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  bool hung = false;
  for (int open = 2; open > 0;) {
    const int ready = poll(fds, 2, 30000);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      hung = true;  // a child that hangs fails its case, not the whole run
      break;
    }
    for (pollfd &fd : fds) {
      if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fd.fd, buf, sizeof buf);
      if (n <= 0) {
        close(fd.fd);
        // poll ignores negative descriptors, so a finished pipe no longer wakes the loop.
        fd.fd = -1;
        --open;
      } else {
        (&fd == &fds[0] ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (pollfd &fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  if (hung) kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed after hanging reports 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
