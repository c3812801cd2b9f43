// The kind of a file as lstat sees it (a link is a link, never its target).
#pragma once

// Kinds of Check_name.
enum FileKind : int {
  FILE_REGULAR = 0,
  FILE_DIRECTORY = 1,
  FILE_CHARACTER = 2,
  FILE_BLOCK = 3,
  FILE_LINK = 4,
  FILE_FIFO = 6,
};
// The path's kind; -1 for a socket or a missing path.
int Check_name(const char *path);
// 0 when path is of the named kind ("regular", "directory", "character",
// "block", "link", "socket", "fifo", "unknown"), else -1.
int file_type(const char *path, const char *kind);
