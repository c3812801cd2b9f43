#include "common_libraries/files/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int open_own_file(const std::string &path, mode_t mode) {
  // Not blocking keeps a planted fifo from holding the open; nothing is
  // emptied before the file is known to be the user's own.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st;
  bool own_file =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
  if (!own_file) errno = EPERM;
  if (!own_file || fcntl(fd, F_SETFL, 0) != 0 || ftruncate(fd, 0) != 0 || fchmod(fd, mode) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::FILE *fopen_own_file(const std::string &path, mode_t mode) {
  int fd = open_own_file(path, mode);
  if (fd < 0) return nullptr;
  std::FILE *file = fdopen(fd, "w");
  if (!file) close(fd);
  return file;
}
