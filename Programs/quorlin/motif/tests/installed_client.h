// The installation tree a test runs the built client in: the tools' form
// tree (FORM_TREE, given by the test's target), the resource file of the
// language "C", empty printer-type and status definitions, and a folder
// "/links" for the program names it is started under.
#pragma once

#include <filesystem>

#include "tests/support/temp_root.h"

namespace xstart {

inline void installClientTree(const testsupport::TempRoot &root) {
  namespace fs = std::filesystem;
  fs::create_directories(root.path("/usr/quorlin/etc/catalogs/C"));
  fs::copy_file(FORM_TREE, root.path("/usr/quorlin/etc/ldd.b"));
  fs::copy_file(QUORLIN_SOURCE_DIR "/Programs/quorlin/motif/data/Quorlin",
                root.path("/usr/quorlin/etc/catalogs/C/Quorlin"));
  root.write("/usr/quorlin/etc/pixmap/printers.def", "{\n}\n");
  root.write("/usr/quorlin/etc/pixmap/status.def", "{\n}\n");
  fs::create_directories(root.path("/links"));
}

#ifdef PIXMAP_PICTURES
// The installation's printer types and pictures (PIXMAP_DEFINITIONS and
// PIXMAP_PICTURES, given by the test's target) in the tree.
inline void installClientPictures(const testsupport::TempRoot &root) {
  namespace fs = std::filesystem;
  const fs::path pixmap = root.path("/usr/quorlin/etc/pixmap");
  constexpr auto kOptions = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(PIXMAP_DEFINITIONS, pixmap, kOptions);
  fs::copy(PIXMAP_PICTURES, pixmap, kOptions);
}
#endif

}  // namespace xstart
