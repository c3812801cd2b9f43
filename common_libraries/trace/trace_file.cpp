#include "common_libraries/trace/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int open_trace_file(const char *path) {
  const uid_t euid = geteuid();
  const gid_t egid = getegid();
  const bool raised = euid != getuid() || egid != getgid();
  if (raised && (setegid(getgid()) != 0 || seteuid(getuid()) != 0)) {
    // Could not give the rights up: do not open anything with them.
    if (setegid(egid) != 0) _exit(255);
    errno = EPERM;
    return -1;
  }
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int saved_errno = errno;
  // Taking the rights back is what the program relies on from here on; a
  // failure would leave it running with the wrong ones.
  if (raised && (seteuid(euid) != 0 || setegid(egid) != 0)) _exit(255);
  errno = saved_errno;
  return fd;
}
