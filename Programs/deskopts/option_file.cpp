/*
 * Builds the option file's name from host and user, so that users sharing a temporary directory
 * get different files, and leaves the opening to fopen_own_file.
 */
#include "Programs/deskopts/option_file.h"

#include <limits.h>
#include <unistd.h>

#include "common_libraries/files/own_file.h"
#include "common_libraries/paths/paths.h"

std::string option_file_name() {
  char host[HOST_NAME_MAX + 1] = {};
  // If the host name cannot be read, the user id alone makes the name. One byte of the buffer is
  // held back above, so a cut name is still terminated.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return paths::tmp_dir() + "/" + host + std::to_string(getuid());
}

FILE *open_option_file(const std::string &path) { return fopen_own_file(path, 0644); }
