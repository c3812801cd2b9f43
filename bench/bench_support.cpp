/*
 * Moves the calling process into mount and network namespaces of its own, which the programs it
 * later forks inherit. private_tmp must run before private_usr, or the overlay would be mounted in
 * the namespace the process started in. A failed setup step prints errno's text and returns false,
 * leaving earlier steps in place.
 */
#include "bench/bench_support.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace bench {

namespace {

bool refused(const char *what) {
  perror(what);
  return false;
}

}  // namespace

bool private_tmp() {
  if (unshare(CLONE_NEWNS) != 0) return refused("unshare(CLONE_NEWNS)");
  // Mounts copied from a shared tree still propagate back, so without this the tmpfs would cover
  // the host's /tmp too.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return refused("mount --make-rprivate /");
  if (mount("tmpfs", "/tmp", "tmpfs", 0, "size=75%") != 0) return refused("mount tmpfs /tmp");
  return true;
}

bool private_usr(const std::string &work) {
  std::filesystem::create_directories(work + "/upper");
  // overlayfs wants workdir on the same filesystem as upperdir, hence both under work.
  std::filesystem::create_directories(work + "/overlay-work");
  const std::string options =
      "lowerdir=/usr,upperdir=" + work + "/upper,workdir=" + work + "/overlay-work";
  if (mount("overlay", "/usr", "overlay", 0, options.c_str()) != 0) {
    return refused("mount overlay /usr");
  }
  return true;
}

bool private_loopback(int mtu) {
  if (unshare(CLONE_NEWNET) != 0) return refused("unshare(CLONE_NEWNET)");
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq req{};
  strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ioctl(s, SIOCGIFFLAGS, &req) == 0;
  req.ifr_flags |= IFF_UP;
  ok = ok && ioctl(s, SIOCSIFFLAGS, &req) == 0;
  // ifr_mtu shares a union with ifr_flags, so it is filled in only after the flags are applied.
  if (ok && mtu > 0) {
    req.ifr_mtu = mtu;
    ok = ioctl(s, SIOCSIFMTU, &req) == 0;
  }
  close(s);
  return ok || refused("loopback");
}

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int in,
            int out) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    // dup2 drops close-on-exec on the copy, so descriptors opened with O_CLOEXEC survive execv as
    // 0 and 1.
    dup2(in >= 0 ? in : null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    for (const std::string &e : env) putenv(strdup(e.c_str()));
    std::vector<char *> v;
    for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    execv(v[0], v.data());
    // _exit skips the parent's exit handlers and its copied stdio buffers.
    _exit(127);
  }
  return pid;
}

int wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // For example, SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace bench
