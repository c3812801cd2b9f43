// The installation a test runs the queue and device tools in, under its
// private root: the form tree, the message catalogue, the device database,
// two printer descriptions and their list, the pictures' definitions and an
// empty spool folder. The built files' paths come from the test's target.
#pragma once

#include <string>

#include "tests/support/temp_root.h"

namespace testsupport {

struct ToolTreeFiles {
  std::string formTree;
  std::string catalogue;
  std::string deviceDatabase;
  // The folders of the compiled printer descriptions and of the pictures'
  // definitions.
  std::string printerDescriptions;
  std::string pixmapDir;
};

void installToolTree(const TempRoot &root, const ToolTreeFiles &files);

}  // namespace testsupport
