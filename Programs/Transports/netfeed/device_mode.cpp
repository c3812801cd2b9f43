#include "Programs/Transports/netfeed/device_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/transport_signals.h"
#include "Programs/Transports/common/transport_wait.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"

namespace {

constexpr unsigned kLinkWait = 5;

// The slave stays open for the life of the daemon, so that the master never
// sees a hang-up when a writer closes the device.
int kept_slave = -1;

[[noreturn]] void refuse(const std::string &path, int reason) {
  NLSfprintf(stderr, msg::CATSnotcreatedevice_47, path.c_str());
  if (reason) NLSfprintf(stderr, reason);
  exit(255);
}

// A daemon keeps no descriptor of its starter; 0 to 2 stay taken (by
// /dev/null) so that no connection can become standard output or error.
void become_daemon() {
  int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  pid_t pid = fork();
  if (pid < 0) exit_prog(255);
  if (pid > 0) _exit(0);  // the child takes the device path over
}

}  // namespace

std::string device_path_for(const char *name) {
  std::string path = paths::fixed_path("/dev/") + name;
  if (!*name || strchr(name, '/') || strstr(name, "..")) refuse(path, 0);
  return path;
}

int start_device_mode(const std::string &path, bool tracing) {
  int created = run_in_child(Identity::real, [&] {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EACCES || errno == EPERM ? 1 : 2;
    close(fd);
    return 0;
  });
  if (created != 0)
    refuse(path, created == 1 ? msg::CATSnopermission_43 : msg::CATSdevfileexists_16);
  // From here the path is ours, and every way out removes it.
  notify_settings().device_path = path;
  setup_signals();
  if (!tracing) become_daemon();
  setsid();
  int master = open_pty(path);
  if (master < 0) {
    transport_trace("Could not open pty exiting\n");
    exit_prog(255);
  }
  return master;
}

int open_pty(const std::string &path) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    return -1;
  }
  const std::string slave = ptsname(master);
  kept_slave = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (kept_slave < 0) {
    close(master);
    return -1;
  }
  // Print data passes unchanged: no newline translation, no echo of the
  // printer's responses back into the job.
  tty_raw(kept_slave);
  chmod(slave.c_str(), 0622);
  transport_wait(kLinkWait);
  const std::string staged = path + ".new." + std::to_string(getpid());
  unlink(staged.c_str());
  if (symlink(slave.c_str(), staged.c_str()) != 0 || rename(staged.c_str(), path.c_str()) != 0) {
    transport_trace("Could not link %s to %s: %s\n", path.c_str(), slave.c_str(), strerror(errno));
    unlink(staged.c_str());
    exit_prog(255);
  }
  return master;
}
