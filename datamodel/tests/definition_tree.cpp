/*
 * Builds the pixmap directory under a temporary root, with or without the sample definitions. The
 * type list is cached for the whole process, so it is forgotten at both ends, and passing null to
 * the reader frees its last array.
 */
#include "datamodel/tests/definition_tree.h"

#include <filesystem>

#include "datamodel/gengui.h"

namespace testsupport {

namespace fs = std::filesystem;

DefinitionTree::DefinitionTree(bool withSamples) {
  fs::create_directories(pixmap(""));
  if (withSamples)
    fs::copy(QUORLIN_SOURCE_DIR "/datamodel/data/pixmap", pixmap(""), fs::copy_options::recursive);
  GenGuiForgetTypeList();
}

DefinitionTree::~DefinitionTree() {
  GenGuiReadFile(nullptr);
  GenGuiForgetTypeList();
}

std::string DefinitionTree::pixmap(std::string_view relative) const {
  return root_.path("/usr/quorlin/etc/pixmap/") + std::string(relative);
}

std::string DefinitionTree::write(std::string_view relative, std::string_view contents) const {
  return root_.write("/usr/quorlin/etc/pixmap/" + std::string(relative), contents);
}

}  // namespace testsupport
