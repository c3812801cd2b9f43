// Writing a file at a path that someone else may have prepared: a shared
// directory such as /tmp, or a name given on the command line of a program
// that runs with more rights than its user.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// The file at path, created with `mode` or emptied and given `mode`, open
// for writing; -1 (errno set) when it cannot be opened or is not the user's
// own plain file. A symbolic link, a fifo or device (which could hold the
// open or the writes), a file of another owner and one with further hard
// links (whose other names would change with it) are never written through.
int open_own_file(const std::string &path, mode_t mode);

// The same as a stream; null when it cannot be opened.
std::FILE *fopen_own_file(const std::string &path, mode_t mode);
