// The icon directories by font size and the picture table with the logo.
#include <Xm/Xm.h>

#include <cstdio>
#include <string>

#include "Programs/quorlin/motif/xztpixmap.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/hooks.h"

namespace {

struct TablePicture {
  Pixmap picture = 0;
  int width = 0;
  int height = 0;
};

// Index 0 stands for no picture; only the logo is ever loaded.
constexpr int kTableEntries = kLogoPicture + 1;
TablePicture table[kTableEntries];

constexpr int kIconSizes[] = {10, 15, 20, 25};
constexpr int kLargestIconSize = 30;

}  // namespace

char *createPixmapPath(int size) {
  static std::string path;
  path = paths::install_path("/etc/pixmap/icons") + "/" + std::to_string(size);
  return path.data();
}

int adjustFontSize(int size) {
  for (int icon : kIconSizes)
    if (size <= icon) return icon;
  return kLargestIconSize;
}

void initPixmapArray(Widget widget, int fontSize) {
  TablePicture &logo = table[kLogoPicture];
  logo.picture = LoadXpmPixmap(widget, createPixmapPath(adjustFontSize(fontSize)),
                               QNprint ? "logo" : "zentrok", &logo.height, &logo.width);
}

Pixmap getPixmap(int index) {
  if (index < 0 || index >= kTableEntries) return XmUNSPECIFIED_PIXMAP;
  return table[index].picture;
}
