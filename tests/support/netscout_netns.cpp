/*
 * Isolates a test process in namespaces of its own and manages the background programs it starts.
 * enter_private_network() forks, so its caller goes on in the child while the parent only waits
 * and passes on the status. A Daemon owns one child process, from the fork in its constructor to
 * the reaping in running() or the destructor.
 */
#include "tests/support/netscout_netns.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

[[noreturn]] void skip(const char *what) {
  // errno is read here, so call this straight after the failing call. In the forked child the
  // status still reaches ctest, as the parent passes it on.
  std::fprintf(stderr, "netns: %s: %s; test skipped\n", what, std::strerror(errno));
  std::exit(kSkipStatus);
}

void bring_loopback_up() {
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) skip("socket");
  ifreq req{};
  std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(s, SIOCGIFFLAGS, &req) < 0) skip("SIOCGIFFLAGS");
  req.ifr_flags |= IFF_UP;
  if (ioctl(s, SIOCSIFFLAGS, &req) < 0) skip("SIOCSIFFLAGS");
  close(s);
}

}  // namespace

void enter_private_network() {
  // The new PID namespace applies only to children created later, hence the fork below.
  if (unshare(CLONE_NEWNET | CLONE_NEWPID | CLONE_NEWNS) != 0) skip("unshare");
  // Output still buffered would otherwise be copied into the child and printed twice.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) skip("fork");
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) std::_Exit(WEXITSTATUS(status));
    // The shell's convention: a child killed by SIGKILL (9) gives 137.
    std::_Exit(128 + WTERMSIG(status));
  }
  // A killed test (ctest's time-out) takes its namespace with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Without private propagation the /proc mount below could spread to the namespace this one was
  // copied from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    skip("mount --make-rprivate");
  if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
    skip("mount proc");
  bring_loopback_up();
}

Daemon::Daemon(const std::vector<std::string> &argv, const std::string &log,
               const std::vector<std::string> &env) {
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot open " + log);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    // Copies made by dup2 do not carry O_CLOEXEC, so they survive the exec while out itself is
    // closed.
    dup2(out, 1);
    dup2(out, 2);
    testsupport::exec_child(argv, env);
  }
  close(out);
}

bool Daemon::running() {
  // A reaped pid may be given to another process, so it must not be waited for or signalled again.
  if (reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

Daemon::~Daemon() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  if (!wait_until([this] { return !running(); }, std::chrono::seconds(2),
                  std::chrono::milliseconds(20))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool wait_for_file(const std::string &path, double seconds) {
  return wait_until(
      [&] {
        struct stat st {};
        // An empty file does not count: its writer may have created it but not yet filled it.
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::duration<double>(seconds)));
}

}  // namespace testsupport
