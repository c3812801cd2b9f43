/*
 * Copies the installed pixmap directory into a temporary root that lives as long as the fixture,
 * dropping the type list at both ends, and measures pictures by parsing them with libXpm.
 */
#include "Programs/quorlin/motif/pixmap/tests/installed_tree.h"

#include <filesystem>

#include <X11/xpm.h>

#include "datamodel/gengui.h"

namespace pixmap_test {

namespace fs = std::filesystem;

std::string installedPixmapDir() {
  return QUORLIN_PIXMAP_INSTALL_ROOT QUORLIN_INSTALL_DIR "/etc/pixmap";
}

InstalledTree::InstalledTree() {
  fs::create_directories(pixmap(""));
  // The target exists already, so the directory's contents land directly in it, subfolders such as
  // icons/20 included.
  fs::copy(installedPixmapDir(), pixmap(""), fs::copy_options::recursive);
  GenGuiForgetTypeList();
}

InstalledTree::~InstalledTree() {
  GenGuiReadFile(nullptr);
  GenGuiForgetTypeList();
}

std::string InstalledTree::pixmap(std::string_view relative) const {
  return root_.path("/usr/quorlin/etc/pixmap/") + std::string(relative);
}

PictureSize readXpm(const std::string &path) {
  XpmImage image{};
  XpmInfo info{};
  PictureSize size;
  size.status = XpmReadFileToXpmImage(const_cast<char *>(path.c_str()), &image, &info);
  // On failure width and height stay 0 and nothing is left to free.
  if (size.status != XpmSuccess) return size;
  size.read = true;
  size.width = image.width;
  size.height = image.height;
  XpmFreeXpmImage(&image);
  XpmFreeXpmInfo(&info);
  return size;
}

}  // namespace pixmap_test
