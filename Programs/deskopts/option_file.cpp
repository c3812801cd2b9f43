#include "Programs/deskopts/option_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common_libraries/paths/paths.h"

std::string option_file_name() {
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return paths::tmp_dir() + "/" + host + std::to_string(getuid());
}

FILE *open_option_file(const std::string &path) {
  // Not blocking keeps a planted fifo from holding the open.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  bool own_file =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
  if (!own_file || fcntl(fd, F_SETFL, 0) != 0 || ftruncate(fd, 0) != 0 || fchmod(fd, 0644) != 0) {
    close(fd);
    return nullptr;
  }
  FILE *file = fdopen(fd, "w");
  if (!file) close(fd);
  return file;
}
