// The built client's status rows from outside: against the simulated
// management server with 20 printers it shows a row for each; button 3 on a
// row selects it, inverts its colours and posts the row popup. Screenshots
// of the rows and of the posted popup go to the build tree for a person to
// look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/installed_client.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kPrinters = 20;
// The rows a window of the size below shows at least.
constexpr int kRowsInView = 10;
// Where the first row's status text is in a main window at 0, 0 in the
// fonts of the resource file: its row starts below the column title.
constexpr int kRowTextX = 200;
constexpr int kRowTextY = 80;
// Above the pointer, so that the posted popup does not cover it.
constexpr int kRowProbeY = 62;
constexpr unsigned long kBlack = 0x000000;

// 20 printers "office-01" ...; every fifth is out of paper.
std::string scenario() {
  std::string printers;
  for (int i = 1; i <= kPrinters; ++i) {
    char entry[400];
    std::snprintf(entry, sizeof entry,
                  R"({"address": [1, "127.0.1.%d", "1"], "name": "office-%02d",)"
                  R"( "description": "Laser printer", "printer_type": 8, "adapter_type": 7,)"
                  R"( "features": 32, "statuses": [{"type": 1, "state": 0, "code": %d}]})",
                  i, i, i % 5 == 0 ? 3 : 0);
    printers += (i > 1 ? ", " : "") + std::string(entry);
  }
  return R"({"printers": [)" + printers + "]}";
}

class StatusRowsFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    xstart::installClientTree(root_);
    xstart::installClientPictures(root_);
    fs::create_directories(root_.path("/tmp"));
    std::string hosts;
    for (int i = 1; i <= kPrinters; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "127.0.1.%d office-%02d\n", i, i);
      hosts += line;
    }
    root_.write("/hosts", hosts);
    // A main window for many rows.
    std::ofstream resources(root_.path("/usr/quorlin/etc/catalogs/C/Quorlin"), std::ios::app);
    resources << "Quorlin*shellWindow.width: 1000\nQuorlin*shellWindow.height: 1560\n";
  }

  testsupport::TempRoot root_;
  testsupport::XServer server_{"1280x1600x24"};
};

TEST_F(StatusRowsFromOutside, ButtonThreeSelectsARowAndPostsItsPopup) {
  testsupport::SimQuorlind sim(root_.dir(), testsupport::SimQuorlind::loopback_for("statusrows-bb"),
                               scenario());
  const std::string link = root_.path("/links/quorlin");
  fs::create_symlink(QUORLIN, link);
  const std::vector<std::string> args = {link, "-S", sim.address(), "-W"};
  const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0", "LANG=C",
                                        server_.display_env(),
                                        "QUORLIN_TEST_QN_PORT=" + std::to_string(sim.port()),
                                        "QUORLIN_TEST_HOSTS=" + root_.path("/hosts")};
  testsupport::Child child([&]() -> int { testsupport::exec_child(args, env); });
  const auto shells = testsupport::find_windows(server_.display(), "shellWindow", 60000,
                                                testsupport::WindowKey::Instance);
  ASSERT_EQ(shells.size(), 1u);
  const std::string display = server_.display();
  const unsigned long shell = shells[0];
  // The client loads its printers until every status is in, then makes the
  // rows; five windows to a row (the row, its picture form, picture and
  // label, its text), the rows that do not fit reached through the scroll
  // bar.
  auto statusesAnswered = [&sim] {
    int answers = 0;
    for (const auto &event : sim.log())
      answers += event.kind == "out" && event.number("cmd") == 3 && event.number("sub") == 5;
    return answers >= kPrinters;
  };
  ASSERT_TRUE(testsupport::wait_until(statusesAnswered, milliseconds(60000)));
  int windows = 0;
  EXPECT_TRUE(testsupport::wait_until(
      [&] {
        const int now = testsupport::viewable_descendants(display, shell);
        const bool settled = now == windows && now >= 5 * kRowsInView;
        windows = now;
        return settled;
      },
      milliseconds(60000), milliseconds(200)))
      << windows << " windows";
  testsupport::screenshot(display, "status_rows_20_printers");

  const auto before = testsupport::screen_colour(display, kRowTextX, kRowProbeY);
  ASSERT_TRUE(before.has_value());
  EXPECT_NE(*before, kBlack) << "not selected yet";
  const int popups = testsupport::viewable_popups(display);
  testsupport::run({"/usr/bin/xdotool", "mousemove", "--window", std::to_string(shell),
                    std::to_string(kRowTextX), std::to_string(kRowTextY)},
                   "", {server_.display_env()});
  testsupport::run({"/usr/bin/xdotool", "click", "3"}, "", {server_.display_env()});
  EXPECT_TRUE(testsupport::wait_until(
      [&] { return testsupport::viewable_popups(display) > popups; }, milliseconds(10000)))
      << "the row popup is posted";
  EXPECT_TRUE(testsupport::wait_until(
      [&] { return testsupport::screen_colour(display, kRowTextX, kRowProbeY) == kBlack; },
      milliseconds(10000)))
      << "the selected row takes the foreground colour as its background";
  testsupport::screenshot(display, "status_rows_popup");

  testsupport::run({"/usr/bin/xdotool", "key", "Escape"}, "", {server_.display_env()});
  EXPECT_TRUE(testsupport::send_wm_delete(display, shell));
  const testsupport::ChildResult result = child.finish(30000);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
