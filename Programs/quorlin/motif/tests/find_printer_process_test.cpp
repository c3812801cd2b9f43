// The built client's Find Printer from outside, as a person uses it: the
// Edit menu opens the dialog, a nickname typed and Search pressed open the
// printer's operator-panel window (its registration reaches the simulated
// server), Cancel closes the dialog. The one printer is on 127.0.0.2, and
// the client answers names from a hosts file of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/installed_client.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"
#include "tests/support/x_widgets.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A bidirectional laser printer whose server emulates its panel.
const char *kScenario = R"({"printers": [{"address": [1, "127.0.0.2", "1"], "name": "east",)"
                        R"( "description": "Laser printer", "printer_type": 8, "adapter_type": 7,)"
                        R"( "features": 4128, "statuses": [{"type": 1, "state": 0, "code": 0}]}]})";

class FindPrinterFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    xstart::installClientTree(root_);
    xstart::installClientPictures(root_);
    fs::create_directories(root_.path("/tmp"));
    root_.write("/hosts", "127.0.0.1 localhost\n");
  }

  // The client's widget of that name inside the shell of that name.
  std::optional<unsigned long> widget(unsigned long shell, const std::string &inside,
                                      const std::string &name) const {
    const auto tree = testsupport::widget_tree(server_.display(), shell);
    if (!tree) return std::nullopt;
    for (const testsupport::WidgetRecord &record : *tree)
      if (record.name() == name && record.under(inside) && record.window > 2) return record.window;
    return std::nullopt;
  }

  // A status row's panel icon is on the screen.
  bool rowShown(unsigned long shell) const {
    const auto tree = testsupport::widget_tree(server_.display(), shell);
    return tree && std::any_of(tree->begin(), tree->end(), [&](const auto &record) {
             return record.name() == "workArea" &&
                    record.className.find("PushButton") != std::string::npos && record.window > 2 &&
                    testsupport::viewable(server_.display(), record.window);
           });
  }

  testsupport::TempRoot root_;
  testsupport::XServer server_{"1280x1024x24"};
};

int received(const testsupport::SimQuorlind &sim, int command, int subcommand) {
  int count = 0;
  for (const auto &event : sim.commands())
    count += event.number("cmd") == command && event.number("sub") == subcommand;
  return count;
}

TEST_F(FindPrinterFromOutside, TheEditMenuOpensItAndASearchOpensThePanelWindow) {
  testsupport::SimQuorlind sim(root_.dir(),
                               testsupport::SimQuorlind::loopback_for("findprinter-bb"), kScenario);
  const std::string link = root_.path("/links/quorlin");
  fs::create_symlink(QUORLIN, link);
  const std::vector<std::string> args = {link, "-S", sim.address(), "-W"};
  const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0", "LANG=C",
                                        server_.display_env(),
                                        "QUORLIN_TEST_QN_PORT=" + std::to_string(sim.port()),
                                        "QUORLIN_TEST_HOSTS=" + root_.path("/hosts")};
  testsupport::Child child([&]() -> int { testsupport::exec_child(args, env); });
  const std::string display = server_.display();
  const auto shells =
      testsupport::find_windows(display, "shellWindow", 60000, testsupport::WindowKey::Instance);
  ASSERT_EQ(shells.size(), 1u);
  const unsigned long shell = shells[0];
  ASSERT_TRUE(
      testsupport::wait_until([&] { return received(sim, 3, 5) >= 1; }, milliseconds(60000)))
      << "the printer's status is registered";
  ASSERT_TRUE(testsupport::wait_until([&] { return rowShown(shell); }, milliseconds(60000)))
      << "the printer's row is shown";

  // The keyboard goes to the window clicked last (there is no window
  // manager); Edit is the second menu, "F" Find Printer's mnemonic.
  ASSERT_TRUE(testsupport::click(display, shell));
  testsupport::keys(display, {"F10", "Right", "Return", "F"});
  const auto dialogs = testsupport::find_windows(display, "Find Printer", 30000);
  ASSERT_EQ(dialogs.size(), 1u);
  std::optional<unsigned long> field;
  ASSERT_TRUE(testsupport::wait_until(
      [&] {
        field = widget(shell, "popup", "address");
        return field && testsupport::viewable(display, *field);
      },
      milliseconds(30000)));
  ASSERT_TRUE(testsupport::click(display, *field));
  testsupport::type_text(display, "east");
  const std::optional<unsigned long> search = widget(shell, "popup", "Search");
  ASSERT_TRUE(search.has_value());
  ASSERT_TRUE(testsupport::click(display, *search));
  EXPECT_TRUE(
      testsupport::wait_until([&] { return received(sim, 2, 4) == 1; }, milliseconds(30000)))
      << "the panel window registers the panel";
  testsupport::screenshot(display, "find_printer_client");

  const std::optional<unsigned long> cancel = widget(shell, "popup", "Cancle");
  ASSERT_TRUE(cancel.has_value());
  ASSERT_TRUE(testsupport::click(display, *cancel));
  EXPECT_TRUE(testsupport::wait_until(
      [&] { return testsupport::find_windows(display, "Find Printer", 0).empty(); },
      milliseconds(30000)))
      << "Cancel closes the dialog";

  EXPECT_TRUE(testsupport::send_wm_delete(display, shell));
  const testsupport::ChildResult result = child.finish(30000);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
