/*
 * Writes a file so that its name shows either the old contents or the complete new ones. The path
 * forms open the parent directory and hand its descriptor to the forms ending in At, which write a
 * temporary file there and then rename it over the name or link it to the name. Renaming replaces
 * what is there, while linking fails if the name is taken. Both steps need the temporary file in
 * the same directory, hence the same file system.
 */
#include "datamodel/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace {

constexpr int kNameAttempts = 100;

void (*writeSeam)() = nullptr;

void beginWrite() {
  if (writeSeam) writeSeam();
}

// A fresh temporary name beside name. No dot in the suffix: a leftover must
// not pass for a description (".b").
std::string temporaryName(const std::string &name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 pick{std::random_device{}()};
  // Both bounds are inclusive: the array has 62 characters and a closing NUL, so sizeof is 63 and
  // the last valid index is 61.
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  std::string temporary = name + "-";
  for (int i = 0; i < 6; ++i) temporary += kLetters[letter(pick)];
  return temporary;
}

bool writeAll(int fd, const std::string &contents) {
  for (size_t done = 0; done < contents.size();) {
    // A write may take only part of the data, so the next one starts at done; an interrupted call
    // is simply repeated.
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes contents to a new temporary file beside name in dir with the given
// mode; its name, or "" when it could not be written whole (nothing is left).
std::string writeTemporary(int dir, const std::string &name, const std::string &contents,
                           mode_t mode) {
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
    temporary = temporaryName(name);
    // O_EXCL refuses a name that already exists, even a link, and EEXIST leads to another random
    // name, up to 100 times; any other error ends the attempt at once. Mode 0600 keeps the file
    // private until fchmod sets the wanted mode.
    fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return {};
  }
  if (fd < 0) return {};
  // fchmod gives the exact mode, which the umask could have reduced at creation. fsync comes
  // before the caller's rename or link, so that the name is not given to data still waiting to
  // reach the disk.
  bool written = fchmod(fd, mode) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  if (written) return temporary;
  unlinkat(dir, temporary.c_str(), 0);
  return {};
}

// The directory holding path, opened as a path is resolved; -1 on failure.
int openParent(const std::string &path, std::string &name) {
  const size_t slash = path.rfind('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "/etc/x" gives "/etc" and "x", a bare "x" gives the current directory, and "/x" keeps "/"
  // because the text before its slash is empty.
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

template <typename Write>
bool atParent(const std::string &path, Write write) {
  std::string name;
  int dir = openParent(path, name);
  if (dir < 0) return false;
  bool written = write(dir, name);
  // close may change errno, and callers tell an existing file from other failures by EEXIST.
  int failure = errno;
  close(dir);
  errno = failure;
  return written;
}

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void setAtomicWriteSeam(void (*hook)()) { writeSeam = hook; }
#endif

bool replaceFileContentsAt(int dir, const std::string &name, const std::string &contents,
                           unsigned mode) {
  beginWrite();
  struct stat existing;
  const bool plain =
      fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode);
  // 07777 keeps the set-id and sticky bits along with the permissions: an existing 0640 file stays
  // 0640 even when mode is 0644. A missing name, or a link there, gets mode.
  const mode_t wanted = plain ? (existing.st_mode & 07777) : mode;
  std::string temporary = writeTemporary(dir, name, contents, wanted);
  if (temporary.empty()) return false;
  if (renameat(dir, temporary.c_str(), dir, name.c_str()) == 0) return true;
  unlinkat(dir, temporary.c_str(), 0);
  return false;
}

bool createFileContentsAt(int dir, const std::string &name, const std::string &contents,
                          unsigned mode) {
  beginWrite();
  std::string temporary = writeTemporary(dir, name, contents, mode);
  if (temporary.empty()) return false;
  // link, unlike rename, never replaces what is already there.
  bool created = linkat(dir, temporary.c_str(), dir, name.c_str(), 0) == 0;
  int failure = errno;
  // The temporary name goes in either case: after a successful link the contents live on under
  // name, and after a failure nothing is left behind.
  unlinkat(dir, temporary.c_str(), 0);
  errno = failure;
  return created;
}

bool replaceFileContents(const std::string &path, const std::string &contents, unsigned mode) {
  return atParent(path, [&](int dir, const std::string &name) {
    return replaceFileContentsAt(dir, name, contents, mode);
  });
}

bool createFileContents(const std::string &path, const std::string &contents, unsigned mode) {
  return atParent(path, [&](int dir, const std::string &name) {
    return createFileContentsAt(dir, name, contents, mode);
  });
}
