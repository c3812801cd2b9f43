// The option file that the desktop's print dialog reads: a fixed name in the
// shared temporary directory, so it is opened with care.
#pragma once

#include <cstdio>
#include <string>

// "<tmp>/<host name><user id>".
std::string option_file_name();

// The file at path, created or emptied, mode 0644, for writing; null when
// it cannot be opened or is not the user's own plain file: a symbolic
// link, a file of another owner, one with further hard links, or anything
// but a regular file is never written through.
FILE *open_option_file(const std::string &path);
