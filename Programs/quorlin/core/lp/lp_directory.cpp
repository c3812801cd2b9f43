/*
 * Creates a directory for the LP service in steps: make it, look up the user lp, then hand it over
 * and set its final mode. When a later step fails, the new directory is removed again and a
 * message reported. The look-up goes through a function pointer, which a test build can replace.
 */
#include "Programs/quorlin/core/lp/lp_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

constexpr const char *kLpUser = "lp";

std::optional<UserIds> systemLookUp(const char *name) {
  struct passwd *entry = getpwnam(name);
  if (!entry) return std::nullopt;
  return UserIds{entry->pw_uid, entry->pw_gid};
}

std::optional<UserIds> (*lookUpUser)(const char *name) = systemLookUp;

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void setUserLookupSeam(std::optional<UserIds> (*lookUp)(const char *name)) {
  lookUpUser = lookUp ? lookUp : systemLookUp;
}
#endif

bool isDirectory(const char *path) {
  struct stat info;
  return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

int Make_the_directory(const char *path) { return makeLpDirectoryAt(AT_FDCWD, path, path); }

int makeLpDirectoryAt(int dir, const char *name, const char *path) {
  const char *shown = path ? path : "";
  // mkdirat fails on a name that exists, so a directory that was there before never reaches the
  // removals below.
  if (!name || mkdirat(dir, name, 0771) != 0) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSErrorType, "C_V", nullptr, shown);
    return -1;
  }
  std::optional<UserIds> lp = lookUpUser(kLpUser);
  if (!lp) {
    unlinkat(dir, name, AT_REMOVEDIR);
    NLSCreateErrorNode(msg::ZTKPasswdError_544, NLSErrorType, "Cr_V_Dir", nullptr, kLpUser);
    return -1;
  }
  // The folder may lie in one that lp owns, where lp can put a link in its
  // place: it is handed over through a descriptor that never follows one.
  int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The umask can cut the mode given to mkdirat but not the one fchmod sets, so the result is 0755
  // whatever the umask.
  const bool handedOver = fd >= 0 && fchown(fd, lp->uid, lp->gid) == 0 && fchmod(fd, 0755) == 0;
  if (fd >= 0) close(fd);
  if (!handedOver) {
    unlinkat(dir, name, AT_REMOVEDIR);
    NLSCreateErrorNode(msg::ZTKOwnership_543, NLSErrorType, "Cr_V_Dir", nullptr, shown);
    return -1;
  }
  return 0;
}
