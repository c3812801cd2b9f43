#include "datamodel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

bool replaceFileContents(const std::string &path, const std::string &contents, unsigned mode) {
  // No dot in the suffix: a leftover must not pass for a description (".b").
  std::string pattern = path + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  struct stat existing;
  mode_t wanted = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : mode;
  bool written = fchmod(fd, wanted) == 0;
  for (size_t done = 0; written && done < contents.size();) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      written = false;
    else
      done += static_cast<size_t>(n);
  }
  if (written && fsync(fd) != 0) written = false;
  if (close(fd) != 0) written = false;
  if (written && rename(name.data(), path.c_str()) == 0) return true;
  unlink(name.data());
  return false;
}
