/*
 * Gives a test its own directory tree and runs programs to their end with their output collected.
 * A TempRoot publishes its directory through the process environment, so programs started by run
 * inherit it. The previous value comes back on destruction, which means nested roots must end in
 * reverse order. In run, the child goes straight to exec_child while the parent serves the three
 * pipes from one poll loop and then collects the status.
 */
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TempRoot::TempRoot() {
  // mkdtemp replaces the X's in place, so it needs this writable string, which afterwards holds
  // the real path.
  std::string base = (fs::temp_directory_path() / "quorlin-test-XXXXXX").string();
  if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = base;
  // The value is copied before setenv below can invalidate the pointer. had_saved_ tells a
  // variable that was unset from one set to an empty text.
  if (const char *old = std::getenv("QUORLIN_TEST_ROOT")) {
    saved_ = old;
    had_saved_ = true;
  }
  setenv("QUORLIN_TEST_ROOT", dir_.c_str(), 1);
  for (const char *sub : {"/tmp", "/etc", "/usr/quorlin/etc", "/usr/spool/quorlin"})
    fs::create_directories(dir_ + sub);
}

TempRoot::~TempRoot() {
  if (had_saved_)
    setenv("QUORLIN_TEST_ROOT", saved_.c_str(), 1);
  else
    unsetenv("QUORLIN_TEST_ROOT");
  // The error_code form reports failure without throwing a filesystem error, which in a destructor
  // would end the process.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

// Plain joining is deliberate: the path operator / would drop dir_ when its right side is
// absolute.
std::string TempRoot::path(std::string_view absolute) const { return dir_ + std::string(absolute); }

std::string TempRoot::write(std::string_view absolute, std::string_view contents) const {
  std::string p = path(absolute);
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + p);
  return p;
}

std::string TempRoot::read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult run(const std::vector<std::string> &argv, std::string_view input,
              const std::vector<std::string> &env) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the spare pipe ends out of the program, while the dup2 copies on 0, 1 and
  // 2 lose the flag and stay open. A program holding the write end of its own input would never
  // see its end.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    exec_child(argv, env);
  }
  // The parent must drop the child's ends, or its reads of the outputs would never reach end of
  // file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A program that ends without reading its input now makes write fail instead of killing the
  // test. The setting outlasts this call.
  signal(SIGPIPE, SIG_IGN);
  RunResult result;
  size_t written = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  int open_outputs = 2;
  while (open_outputs > 0 || in[1] >= 0) {
    // poll skips negative descriptors, so a stream set to -1 after closing needs no special case.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open_outputs;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by signal 9 gives 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void exec_child(const std::vector<std::string> &argv, const std::vector<std::string> &env) {
  // putenv keeps the pointer it is given, so each entry needs a copy that lives until the exec.
  for (const std::string &e : env) putenv(strdup(e.c_str()));
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  // execv does no PATH search. On failure _exit leaves without running the exit handlers or
  // flushing the buffers inherited from the test.
  execv(args[0], args.data());
  _exit(127);
}

std::string built_program(std::string_view relative) {
  return std::string(QUORLIN_BINARY_DIR) + "/" + std::string(relative);
}

}  // namespace testsupport
