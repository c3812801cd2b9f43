/*
 * Starts programs in the background and gives tests terminals and bounded reads to talk to them. A
 * Child sends its output to memory files, which can be read while it runs and after it has ended.
 * Its end is noticed only through reap, which records the status once for wait,
 * still_running_after and the destructor. Pty holds both ends of a terminal pair, and closing its
 * master early is how a test hangs up the line.
 */
#include "tests/support/transport_testkit.h"

#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace transport_test {
namespace {

using Clock = std::chrono::steady_clock;

// The child's standard output shares its file offset with this descriptor. pread leaves that
// offset alone, whereas seeking back to read would move the place where the child writes next.
std::string read_all(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  off_t at = 0;
  while ((n = pread(fd, buf, sizeof buf, at)) > 0) {
    text.append(buf, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

// Unlike a pipe, a memory file needs no reader, so the program cannot block on output that the
// test has not collected yet.
int capture_file(const char *name) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  return fd;
}

}  // namespace

void install_empty_catalogue(const testsupport::TempRoot &root) {
  // LANG comes first, then LC_MESSAGES, and an empty value counts as unset. With LANG empty and
  // LC_MESSAGES=de_DE the file becomes catalogs/de_DE/Quorlin.cat.
  const char *language = getenv("LANG");
  if (!language || !*language) language = getenv("LC_MESSAGES");
  if (!language || !*language) language = "C";
  const std::string source = root.write("/tmp/empty.msg", "$set 1\n");
  const std::string catalogue =
      root.path(std::string("/usr/quorlin/etc/catalogs/") + language + "/Quorlin.cat");
  std::filesystem::create_directories(std::filesystem::path(catalogue).parent_path());
  testsupport::RunResult r = testsupport::run({"/usr/bin/gencat", catalogue, source});
  if (r.status != 0) throw std::runtime_error("gencat failed: " + r.err);
}

Pty::Pty() {
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. The slave can be
  // opened only after grantpt and unlockpt.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slave_path_ = ptsname(master_);
  slave_ = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slave_path_);
}

Pty::~Pty() {
  close(slave_);
  close_master();
}

void Pty::close_master() {
  // Setting master_ to -1 makes a second call harmless, as when the destructor follows an explicit
  // hang-up.
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void Pty::make_raw() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  cfmakeraw(&modes);
  tcsetattr(slave_, TCSANOW, &modes);
}

bool peer_closed(int fd) {
  char byte;
  // Peeking leaves a waiting byte in place. A quiet but open connection gives -1, not 0, and so
  // counts as not closed.
  return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

std::string read_bytes(int fd, size_t count, milliseconds limit) {
  std::string got;
  const auto deadline = Clock::now() + limit;
  while (got.size() < count) {
    // The time left is worked out anew on each pass, so interruptions and small pieces do not
    // stretch the limit.
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[65536];
    // The read is capped at what is still wanted, so later bytes stay in fd for the next call.
    ssize_t n = read(fd, buf, std::min(sizeof buf, count - got.size()));
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

Child::Child(const std::vector<std::string> &argv, const std::string &input_path,
             const std::vector<std::string> &env) {
  int in_fd = -1;
  if (input_path.empty()) {
    int p[2];
    // Close-on-exec keeps the write end out of the program, so close_input can give it an end of
    // file.
    if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    in_fd = p[0];
    input_ = p[1];
  } else {
    in_fd = open(input_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) throw std::runtime_error("cannot open " + input_path);
  }
  out_ = capture_file("out");
  err_ = capture_file("err");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(in_fd, 0);
    dup2(out_, 1);
    dup2(err_, 2);
    // Ignored signals stay ignored across exec, and testsupport::run ignores SIGPIPE in the test
    // process. The program should start with the default.
    signal(SIGPIPE, SIG_DFL);
    testsupport::exec_child(argv, env);
  }
  close(in_fd);
}

Child::~Child() {
  // An unfinished program is killed and waited for, so neither it nor a zombie outlives the
  // object.
  if (!ended_) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  close_input();
  close(out_);
  close(err_);
}

void Child::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool Child::reap(bool block) {
  // A process can be waited for only once, so later calls rely on the stored result. Afterwards
  // its pid may belong to another process and must not be signalled.
  if (ended_) return true;
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  // Without blocking, waitpid returns 0 while the program runs, which ends here as false.
  if (r != pid_) return false;
  ended_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool Child::still_running_after(milliseconds limit) {
  // The polled condition itself collects the program, so status_ is already set when this returns
  // false.
  return !testsupport::wait_until([this] { return reap(false); }, limit, milliseconds(5));
}

int Child::wait(milliseconds limit) {
  if (still_running_after(limit)) {
    kill(pid_, SIGKILL);
    reap(true);
    return -1;
  }
  return status_;
}

std::string Child::out() const { return read_all(out_); }
std::string Child::err() const { return read_all(err_); }

}  // namespace transport_test
