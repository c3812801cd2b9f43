// An installation tree for one test: a TempRoot holding the sample printer
// type definitions of datamodel/data/pixmap, with the readers' caches
// forgotten when it goes.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_root.h"

namespace testsupport {

class DefinitionTree {
 public:
  // withSamples false gives an empty pixmap directory.
  explicit DefinitionTree(bool withSamples = true);
  ~DefinitionTree();

  // The re-rooted path of a file of the pixmap directory: pixmap("laser/oppanel.def").
  std::string pixmap(std::string_view relative) const;
  // Writes a file of the pixmap directory and returns its path.
  std::string write(std::string_view relative, std::string_view contents) const;

 private:
  TempRoot root_;
};

}  // namespace testsupport
