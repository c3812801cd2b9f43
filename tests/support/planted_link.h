// A symbolic link planted at a name that a program will write, pointing at
// someone else's file, as any user can plant one in /tmp: the program must
// refuse the name and leave the file as it was.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_root.h"

namespace testsupport {

class PlantedLink {
 public:
  // Plants the link at the re-rooted absolute path, pointing at a file of
  // known contents elsewhere in the root.
  PlantedLink(const TempRoot &root, std::string_view absolute);

  const std::string &path() const { return link_; }
  // True when the file the link points at holds what it held.
  bool target_untouched() const;

 private:
  std::string link_;
  std::string target_;
};

// The permission bits of the file at path; -1 when it is missing.
int permission_bits(const std::string &path);

}  // namespace testsupport
