#include "common_libraries/paths/paths.h"

#include <cstdlib>

namespace paths {
namespace {

constexpr std::string_view kInstallDir = "/usr/quorlin";

// Fixed when the programs are built: an installation whose LP service keeps
// its commands elsewhere names that directory; empty means System V.
#ifndef QUORLIN_LP_COMMAND_DIR
#define QUORLIN_LP_COMMAND_DIR ""
#endif
constexpr std::string_view kLpCommandDir = QUORLIN_LP_COMMAND_DIR;

struct LpCommandPlace {
  std::string_view name;
  std::string_view system_v_dir;
};

constexpr LpCommandPlace lpCommandPlace(LpCommand command) {
  switch (command) {
    case LpCommand::lpadmin:
      return {"lpadmin", "/usr/lib"};
    case LpCommand::accept:
      return {"accept", "/usr/lib"};
    case LpCommand::reject:
      return {"reject", "/usr/lib"};
    case LpCommand::enable:
      return {"enable", "/usr/bin"};
    case LpCommand::disable:
      return {"disable", "/usr/bin"};
    case LpCommand::lpstat:
      return {"lpstat", "/usr/bin"};
  }
  return {};
}

// Read on every call so that a test can move the tree between cases.
std::string test_root() {
#ifdef QUORLIN_TEST_SEAMS
  if (const char *root = std::getenv("QUORLIN_TEST_ROOT")) return root;
#endif
  return {};
}

}  // namespace

const char *root_prefix() { return ""; }

std::string install_dir() {
  std::string dir = test_root();
  dir += root_prefix();
  dir += kInstallDir;
  return dir;
}

std::string install_path(std::string_view relative) {
  std::string path = install_dir();
  path += relative;
  return path;
}

std::string fixed_path(std::string_view absolute) {
  std::string path = test_root();
  path += absolute;
  return path;
}

std::string spool_dir() { return fixed_path("/usr/spool/quorlin"); }

std::string tmp_dir() { return fixed_path("/tmp"); }

std::string lp_command(LpCommand command) {
  LpCommandPlace place = lpCommandPlace(command);
  std::string path(kLpCommandDir.empty() ? place.system_v_dir : kLpCommandDir);
  path += '/';
  path += place.name;
  return fixed_path(path);
}

std::string copy_program() { return fixed_path("/bin/cp"); }

}  // namespace paths
