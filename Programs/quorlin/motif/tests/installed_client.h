// The installation tree a test runs the built client in: the tools' form
// tree (FORM_TREE, given by the test's target), the resource file of the
// language "C", empty printer-type and status definitions, and a folder
// "/links" for the program names it is started under; and the start of the
// built client in that tree against the simulated management server.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_server.h"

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

// Starts the built client (QUORLIN, given by the test's target) as
// "/links/quorlin" with the Motif window of sim's server on server's
// display, the names of the tree's "/hosts" and no leak check; the caller
// ends it.
inline std::unique_ptr<testsupport::Child> startClient(const testsupport::TempRoot &root,
                                                       const testsupport::SimQuorlind &sim,
                                                       const testsupport::XServer &server) {
  const std::string link = root.path("/links/quorlin");
  std::filesystem::create_symlink(QUORLIN, link);
  const std::vector<std::string> args = {link, "-S", sim.address(), "-W"};
  const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0", "LANG=C",
                                        server.display_env(),
                                        "QUORLIN_TEST_QN_PORT=" + std::to_string(sim.port()),
                                        "QUORLIN_TEST_HOSTS=" + root.path("/hosts")};
  return std::make_unique<testsupport::Child>([&]() -> int { testsupport::exec_child(args, env); });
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
