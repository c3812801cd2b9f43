// The built client's main window from outside: closed through the window
// manager's WM_DELETE_WINDOW it ends with status 0, unregistering from the
// simulated management server under its own name. Screenshots of both kinds
// of window go to the build tree for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/installed_client.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

class ClosedByTheWindowManager : public ::testing::Test {
 protected:
  void SetUp() override { xstart::installClientTree(root_); }

  // Runs the client under name until its main window is up, photographs it,
  // closes it as a window manager does and returns how the client ended.
  testsupport::ChildResult closeMainWindow(const std::string &name, std::vector<std::string> args,
                                           unsigned short serverPort) {
    const std::string link = root_.path("/links/" + name);
    fs::create_symlink(QUORLIN, link);
    args.insert(args.begin(), link);
    const std::vector<std::string> env = {kNoLeakCheck, "LANG=C", server_.display_env(),
                                          "QUORLIN_TEST_QN_PORT=" + std::to_string(serverPort)};
    testsupport::Child child([&]() -> int { testsupport::exec_child(args, env); });
    const auto shells = testsupport::find_windows(server_.display(), "shellWindow", 60000,
                                                  testsupport::WindowKey::Instance);
    EXPECT_EQ(shells.size(), 1u) << name;
    if (shells.size() != 1) return child.finish(0);
    testsupport::screenshot(server_.display(), "main_window_" + name);
    EXPECT_TRUE(testsupport::send_wm_delete(server_.display(), shells[0]));
    return child.finish(30000);
  }

  testsupport::TempRoot root_;
  testsupport::XServer server_;
};

TEST_F(ClosedByTheWindowManager, TheClientUnregistersAndEndsWithZero) {
  testsupport::SimQuorlind sim(root_.dir(),
                               testsupport::SimQuorlind::loopback_for("mainwindow-close"));
  const auto result = closeMainWindow("quorlin", {"-S", sim.address(), "-W"}, sim.port());
  EXPECT_EQ(result.status, 0) << result.err;
  bool unregistered = false;
  for (const auto &command : sim.commands())
    unregistered |= command.number("cmd") == 6 && command.number("sub") == 2;
  EXPECT_TRUE(unregistered);
}

TEST_F(ClosedByTheWindowManager, AToolEndsWithZero) {
  const auto result = closeMainWindow("mkztkque", {"-NS"}, 9);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("Error"), std::string::npos) << result.err;
}

}  // namespace
