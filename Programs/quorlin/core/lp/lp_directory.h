// The spool directories the LP service's programs read: made by the client,
// handed to the user lp and lp's group, mode 0755.
#pragma once

#include <sys/types.h>

#include <optional>

// Makes the directory path for lp. 0; -1 after message 243 (it cannot be
// made), 544 (there is no user lp) or 543 (it cannot be handed over or
// given its mode); after a failure the directory is gone again.
int Make_the_directory(const char *path);
// The same for the directory name in the open directory dir, all of it
// relative to dir; path is its name in the reports.
int makeLpDirectoryAt(int dir, const char *name, const char *path);

// Whether path is a directory, or a link to one.
bool isDirectory(const char *path);

struct UserIds {
  uid_t uid;
  gid_t gid;
};

#ifdef QUORLIN_TEST_SEAMS
// The password look-up behind Make_the_directory; null for the system's.
void setUserLookupSeam(std::optional<UserIds> (*lookUp)(const char *name));
#endif
