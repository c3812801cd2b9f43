/*
 * Plants a symbolic link to a file of known text and later compares that text to tell whether a
 * program wrote through the link.
 */
#include "tests/support/planted_link.h"

#include <sys/stat.h>

#include <filesystem>

namespace testsupport {

namespace {

constexpr std::string_view kTargetText = "someone else's file\n";

}  // namespace

PlantedLink::PlantedLink(const TempRoot &root, std::string_view absolute)
    : link_(root.path(absolute)), target_(root.write("/etc/precious", kTargetText)) {
  std::filesystem::create_symlink(target_, link_);
}

bool PlantedLink::target_untouched() const { return TempRoot::read(target_) == kTargetText; }

int permission_bits(const std::string &path) {
  struct stat st;
  // Follows links; the mask drops the file type, so 0100600 gives 0600.
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

}  // namespace testsupport
