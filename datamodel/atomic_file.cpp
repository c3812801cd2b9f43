#include "datamodel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Writes contents to a new temporary file beside path with the given mode;
// its name, or "" when it could not be written whole (nothing is left).
std::string writeTemporary(const std::string &path, const std::string &contents, mode_t mode) {
  // No dot in the suffix: a leftover must not pass for a description (".b").
  std::string pattern = path + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return {};
  bool written = fchmod(fd, mode) == 0;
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
  if (written) return name.data();
  unlink(name.data());
  return {};
}

}  // namespace

bool replaceFileContents(const std::string &path, const std::string &contents, unsigned mode) {
  struct stat existing;
  mode_t wanted = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : mode;
  std::string temporary = writeTemporary(path, contents, wanted);
  if (temporary.empty()) return false;
  if (rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool createFileContents(const std::string &path, const std::string &contents, unsigned mode) {
  std::string temporary = writeTemporary(path, contents, mode);
  if (temporary.empty()) return false;
  // link, unlike rename, never replaces what is already there.
  bool created = link(temporary.c_str(), path.c_str()) == 0;
  int failure = errno;
  unlink(temporary.c_str());
  errno = failure;
  return created;
}
