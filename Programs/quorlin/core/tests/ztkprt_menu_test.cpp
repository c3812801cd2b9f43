// The ztkprt menu as the start-up edits it, over small compiled form trees:
// the old package's entries, the server entries, the removed entries, the
// privileged pair, and the broken installations that end the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/core/ztkprt_menu.h"
#include "datamodel/nodes.h"
#include "tests/support/in_child.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

// An id without root's rights, which the child takes for the unprivileged cases.
constexpr uid_t kUser = 4321;

// What stands at /usr/bin/chvirprt. Only link_to_file counts as an installed old package in the
// expected menus.
enum class OldPackage { link_to_file, link_to_directory, plain_file, missing };

class ZtkprtMenu : public ::testing::Test {
 protected:
  // Readable for the user the unprivileged cases run as.
  void SetUp() override { chmod(root_.dir().c_str(), 0755); }

  // Puts the fixture where the client reads its form tree. Overwriting lets a test change from one
  // tree to another.
  void install(const char *fixture) {
    fs::create_directories(root_.path("/usr/quorlin/etc"));
    fs::copy_file(std::string(FIXTURES) + "/" + fixture + ".b",
                  root_.path("/usr/quorlin/etc/ldd.b"), fs::copy_options::overwrite_existing);
  }

  // The link's place must be empty beforehand, since create_symlink throws when something is
  // there.
  void oldPackage(OldPackage kind) {
    const std::string link = root_.path("/usr/bin/chvirprt");
    fs::create_directories(root_.path("/usr/bin"));
    fs::create_directories(root_.path("/opt/old/dir"));
    // Written for every kind, so the cases differ in what stands at the link's place and not in
    // the target.
    const std::string file = root_.write("/opt/old/chvirprt", "#!/bin/sh\n");
    switch (kind) {
      case OldPackage::link_to_file:
        fs::create_symlink(file, link);
        break;
      case OldPackage::link_to_directory:
        fs::create_symlink(root_.path("/opt/old/dir"), link);
        break;
      case OldPackage::plain_file:
        root_.write("/usr/bin/chvirprt", "");
        break;
      case OldPackage::missing:
        break;
    }
  }

  // The menu after the start-up's editing, as "help | label:code ...", an
  // empty item as "-"; with a server known or not, as root or as a user.
  testsupport::ChildResult menu(bool server, bool privileged) {
    // Runs in a child because the start-up changes process-wide state and the user id cannot be
    // taken back; each case thus begins afresh.
    return testsupport::in_child([&] {
      // The strings own the writable buffers that argv points into, so they must outlive the calls
      // below.
      std::vector<std::string> args = {"ztkprt", "-S", "127.0.0.1"};
      std::vector<char *> argv = {args[0].data(), args[1].data(), args[2].data(), nullptr};
      int argc = server ? 3 : 1;
      installClientHooks();
      setupCharClient(argv.data());
      if (server) getLocalServer(&argc, argv.data());
      // Comes before initZtkprtMemory(), whose editing depends on the user. All three ids change,
      // so root cannot be regained. The status 2 tells a failed change from the client's own 255.
      if (!privileged && setresuid(kUser, kUser, kUser) != 0) return 2;
      initZtkprtMemory();
      const ListNode *list = nullptr;
      auto *top = static_cast<MenuNode *>(getMainNode()->record);
      // The list is found by its node name among the main node's children, after the editing has
      // been done.
      for (int i = 0; i < top->count; ++i)
        if (std::string(top->children[i].name) == "ztkprtTopNode")
          list = static_cast<ListNode *>(top->children[i].record);
      // A tag left on the list would add " tag" and break the match, so each expected text also
      // demands that there is none.
      std::string text = std::string(list->help) + (list->tag ? " tag" : "") + " |";
      for (int i = 0; i < list->count; ++i) {
        const ListStruct &item = list->items[i];
        // Label "Tool" with code "N" gives " Tool:N", a label without a code gives " Admin:", and
        // an item without a label gives " -".
        text += item.label ? std::string(" ") + item.label + ":" +
                                 (item.printer_code ? item.printer_code : "")
                           : " -";
      }
      printf("%s", text.c_str());
      return 0;
    });
  }

  testsupport::TempRoot root_;
};

TEST_F(ZtkprtMenu, EditedByServerPrivilegeAndOldPackage) {
  // Without a server the help becomes ztk_help_NS, and the pair's entry, the empty item after it
  // and "Server admin" are gone. With no usable old package, Old1 to Old4 go but their heading
  // "Admin" stays.
  struct Case {
    const char *label;
    bool server, privileged;
    OldPackage old;
    const char *expected;
  } cases[] = {
      {"server, privileged, old package", true, true, OldPackage::link_to_file,
       "ztk_help | Privileged:S - Server admin: - Tool:N Admin: Old1:N Old2:N Old3:N Old4:N"},
      {"server, unprivileged", true, false, OldPackage::link_to_file,
       "ztk_help | Unprivileged:S - Server admin: - Tool:N Admin: Old1:N Old2:N Old3:N Old4:N"},
      {"no server", false, true, OldPackage::link_to_file,
       "ztk_help_NS | - Tool:N Admin: Old1:N Old2:N Old3:N Old4:N"},
      {"no server, unprivileged: no pair to choose", false, false, OldPackage::link_to_file,
       "ztk_help_NS | - Tool:N Admin: Old1:N Old2:N Old3:N Old4:N"},
      {"old package missing", true, true, OldPackage::missing,
       "ztk_help | Privileged:S - Server admin: - Tool:N Admin:"},
      {"link to a directory", true, true, OldPackage::link_to_directory,
       "ztk_help | Privileged:S - Server admin: - Tool:N Admin:"},
      {"a file, not a link", true, true, OldPackage::plain_file,
       "ztk_help | Privileged:S - Server admin: - Tool:N Admin:"},
  };
  install("ztkprt_small");
  for (const Case &c : cases) {
    std::error_code ignored;
    // Removes the link itself and not its target. The error code keeps a link that is not there,
    // as after the missing case, from throwing.
    fs::remove(root_.path("/usr/bin/chvirprt"), ignored);
    fs::remove_all(root_.path("/opt/old"), ignored);
    oldPackage(c.old);
    auto result = menu(c.server, c.privileged);
    EXPECT_EQ(result.status, 0) << c.label << "\n" << result.err;
    EXPECT_EQ(result.out, c.expected) << c.label;
  }
}

TEST_F(ZtkprtMenu, ABrokenInstallationEndsTheRunWith255) {
  // No form tree at all: the reader says why on standard error.
  auto result = menu(false, true);
  // install() has not been called yet, so there is no ldd.b to read.
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("ldd.b"), std::string::npos) << result.err;
  install("no_ztkprt");
  result = menu(false, true);
  EXPECT_EQ(result.status, 255);
  // Here the tree can be read but lacks the menu, and the message goes to standard output instead
  // of standard error.
  EXPECT_EQ(result.out, "Main memory item not found!\n");
}

TEST_F(ZtkprtMenu, TheOldPackageIsLookedForOnce) {
  oldPackage(OldPackage::link_to_file);
  auto result = testsupport::in_child([&] {
    const int first = oldPackageExist();
    fs::remove(root_.path("/usr/bin/chvirprt"));
    // The link is gone by now, so 1 * 10 + 1 = 11 shows that the first answer was kept; a new look
    // would give 10.
    return first * 10 + oldPackageExist();
  });
  EXPECT_EQ(result.status, 11);
}

}  // namespace
