// What the graphic view's tests share: a definition tree whose laser type
// gets the fullgui.def of a test, and an example definition of one area of
// each kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/tests/definition_tree.h"

namespace fullgui_test {

// The laser type of the sample printer types list.
constexpr uint16_t kLaser = 8;
constexpr uint16_t kNetbox = 1005;

// The strings of a .def file, one line each.
std::string defFile(const std::vector<std::string> &lines);

// A definition of one area of each kind.
extern const std::string kExample;

// Caching off for the life of the scope.
class CachingScope {
 public:
  CachingScope();
  ~CachingScope();
};

class FullGuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the laser type's fullgui.def.
  void write(const std::string &contents) const;
  // Writes another type directory's fullgui.def.
  void writeFor(const std::string &directory, const std::string &contents) const;
  // Forgets the types list with its cached definitions.
  void forget() const;

 private:
  testsupport::DefinitionTree tree_;
};

}  // namespace fullgui_test
