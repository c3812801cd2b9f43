/*
 * Opens a file without waiting on it and hands out a descriptor, or a stream built on that
 * descriptor, only for a regular file.
 */
#include "datamodel/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openPlainFile(int dir, const char *name, bool followLink) {
  if (!name) {
    errno = EINVAL;
    return -1;
  }
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW);
  int fd = openat(dir, name, flags);
  if (fd < 0) return -1;
  struct stat info;
  // Checks the opened file itself, not its name, which could meanwhile point elsewhere.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    // Set after close, which may change errno.
    errno = EINVAL;
    return -1;
  }
  // A plain file never blocks; the flag goes so the reads are the usual ones.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FILE *openPlainStream(int dir, const char *name, bool followLink) {
  int fd = openPlainFile(dir, name, followLink);
  if (fd < 0) return nullptr;
  FILE *file = fdopen(fd, "r");
  // A failed fdopen leaves the descriptor with the caller.
  if (!file) close(fd);
  return file;
}
