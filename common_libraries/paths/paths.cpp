#include "common_libraries/paths/paths.h"

#include <cstdlib>

namespace paths {
namespace {

constexpr std::string_view kInstallDir = "/usr/quorlin";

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

}  // namespace paths
