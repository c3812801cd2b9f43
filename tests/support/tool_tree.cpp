/*
 * Lays out the installation below the root by making the folders first, since copy_file creates
 * none, and then copying the built files to the names and places set here. A source that is
 * missing makes the copy throw, which stops the test's setup.
 */
#include "tests/support/tool_tree.h"

#include <filesystem>

namespace testsupport {

void installToolTree(const TempRoot &root, const ToolTreeFiles &files) {
  namespace fs = std::filesystem;
  const std::string etc = root.path("/usr/quorlin/etc");
  for (const char *dir : {"/catalogs/C", "/pixmap", "/ddd/bin", "/pdd/bin"})
    fs::create_directories(etc + dir);
  fs::create_directories(root.path("/usr/quorlin/bin"));
  fs::create_directories(root.path("/usr/spool"));
  // Overwriting lets a test install again into the same root; by default copy_file fails when the
  // target exists.
  const auto copy = [](const std::string &from, const std::string &to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  };
  copy(files.formTree, etc + "/ldd.b");
  copy(files.catalogue, etc + "/catalogs/C/Quorlin.cat");
  copy(files.deviceDatabase, etc + "/ddd/bin/solaris_2.b");
  for (const char *name : {"laser_ps_pcl.b", "dotmatrix_escp.b", "desc.file"})
    copy(files.printerDescriptions + "/" + name, etc + "/pdd/bin/" + name);
  for (const char *name : {"printers.def", "status.def"})
    copy(files.pixmapDir + "/" + name, etc + "/pixmap/" + name);
}

}  // namespace testsupport
