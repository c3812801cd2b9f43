// What the tests of the installed pixmap directory share: a test root that
// holds a copy of the directory as `make install` laid it out (so that the
// readers find it where the client looks), and the size of an XPM file as
// libXpm reads it.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_root.h"

namespace pixmap_test {

// The pixmap directory of the install step's scratch tree.
std::string installedPixmapDir();

class InstalledTree {
 public:
  InstalledTree();
  ~InstalledTree();
  InstalledTree(const InstalledTree &) = delete;
  InstalledTree &operator=(const InstalledTree &) = delete;

  // The re-rooted path of a file of the pixmap directory: pixmap("icons/qn2.xpm").
  std::string pixmap(std::string_view relative) const;

 private:
  testsupport::TempRoot root_;
};

struct PictureSize {
  bool read = false;  // libXpm read the file
  int status = 0;     // libXpm's status when it did not
  unsigned width = 0;
  unsigned height = 0;
};

// Reads the file with libXpm, without a display.
PictureSize readXpm(const std::string &path);

}  // namespace pixmap_test
