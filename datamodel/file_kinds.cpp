/*
 * Tells what kind of file a path names from the mode lstat reports. Check_name gives the kind as a
 * number, while file_type compares its name with the one asked for. Each makes its own lstat call,
 * and no state is kept.
 */
#include "datamodel/file_kinds.h"

#include <sys/stat.h>

#include <cstring>

int Check_name(const char *path) {
  struct stat info;
  if (!path || lstat(path, &info) != 0) return -1;
  if (S_ISREG(info.st_mode)) return FILE_REGULAR;
  if (S_ISDIR(info.st_mode)) return FILE_DIRECTORY;
  if (S_ISCHR(info.st_mode)) return FILE_CHARACTER;
  if (S_ISBLK(info.st_mode)) return FILE_BLOCK;
  if (S_ISLNK(info.st_mode)) return FILE_LINK;
  if (S_ISFIFO(info.st_mode)) return FILE_FIFO;
  return -1;
}

int file_type(const char *path, const char *kind) {
  struct stat info;
  // A path that cannot be examined gives -1 even when kind is "unknown"; that name matches only a
  // mode none of the tests below recognises.
  if (!path || !kind || lstat(path, &info) != 0) return -1;
  const char *actual = "unknown";
  if (S_ISREG(info.st_mode))
    actual = "regular";
  else if (S_ISDIR(info.st_mode))
    actual = "directory";
  else if (S_ISCHR(info.st_mode))
    actual = "character";
  else if (S_ISBLK(info.st_mode))
    actual = "block";
  else if (S_ISLNK(info.st_mode))
    actual = "link";
  else if (S_ISSOCK(info.st_mode))
    actual = "socket";
  else if (S_ISFIFO(info.st_mode))
    actual = "fifo";
  return std::strcmp(actual, kind) == 0 ? 0 : -1;
}
