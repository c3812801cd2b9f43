/*
 * Checks the banner program with stat, then forks, replaces the child with it and turns the way it
 * ended into one return value.
 */
#include "Programs/Formatter/banner_program.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

int run_banner_program(const char *program, const std::string &path, const BannerArguments &a) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    NLSfprintf(stderr, msg::GENFileNotFound_282, program, path.c_str());
    return -1;
  }
  if (!(st.st_mode & S_IXUSR)) {
    NLSfprintf(stderr, msg::FORNoPermission_190, program, path.c_str());
    return -1;
  }
  std::vector<std::string> args = {
      path,    a.title ? a.title : "-", a.user ? a.user : "-", a.host ? a.host : "-",
      a.queue, a.printer_desc};
  if (!a.paper_size.empty()) args.push_back(a.paper_size);
  std::vector<char *> argv;
  // argv points into the strings of args, so args must not change from here on.
  for (std::string &s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return 255;
  if (pid == 0) {
    execv(argv[0], argv.data());
    // _exit, unlike exit, does not flush the stdio buffers the child copied from its parent, which
    // would write them twice.
    _exit(255);
  }
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 255;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
