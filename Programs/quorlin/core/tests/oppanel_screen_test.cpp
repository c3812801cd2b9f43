// The operator panel and the Add, Remove and Refresh forms of quorlin, run as
// the built program in a tmux terminal of 80 x 24 against the simulated
// management server on a loopback address of the test's own, in a temporary
// installation tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kStatusDefs =
    "{\n"
    "  \"R0 1 900 0 0\" \"Ready\" \"The printer is ready.\"\n"
    "  \"LAST\"\n"
    "}\n";

// Five rows of 30: a two-line display framed at column 1, row 1, two LEDs
// (the second with the marker flag) and five buttons on the last row.
constexpr const char *kPanelDef =
    "{\n"
    "  \"5 30 1 2 5 0\"\n"
    "  \"2 16 1 1 0 0 32 0 32 0 1 fixed\"\n"
    "  \"1 8\"\n"
    "  \"20 1 1 1 0 0 0 0 0 1 32 1 22 1 Ready\"\n"
    "  \"1 2\"\n"
    "  \"20 2 1 1 0 0 0 0 1 1 33 1 22 2 Error\"\n"
    "  \"1 2\"\n"
    "  \"0 17 2 4 1 1 0 0 0 0 5 4 On\"\n"
    "  \"0 18 9 4 1 1 0 0 0 0 12 4 Menu\"\n"
    "  \"0 19 18 4 1 1 0 0 0 0 0 0 *\"\n"
    "  \"0 20 22 4 1 1 0 0 0 0 0 0 *\"\n"
    "  \"0 21 26 4 1 1 0 0 0 0 0 0 *\"\n"
    "}\n";

// The panel contents the server sends after a registration: the display's
// text, the Ready LED lit.
constexpr const char *kPanelUpdate =
    R"({"reply": "2/7", "fields": [["panel", {"format": 1, "rows": 2, "columns": 16,)"
    R"( "screen": "READY           Tray 1 Letter   ",)"
    R"( "attributes": "0000000000000000000000000000000000000000000000000000000000000000)"
    R"(0100"}]]})";

std::string printer(const std::string &name, int n, int features) {
  return R"({"address": [1, "10.7.0.)" + std::to_string(n) + R"(", "1"], "name": ")" + name +
         R"(", "description": "Laser", "printer_type": 5, "adapter_type": 7, "features": )" +
         std::to_string(features) + R"(, "statuses": [{"type": 1, "state": 0, "code": 0}]})";
}

std::string scenario(const std::vector<std::string> &printers, const std::string &extra = "") {
  std::string text =
      R"({"updates": {"2/4": [)" + std::string(kPanelUpdate) + R"(]}, "printers": [)";
  for (size_t i = 0; i < printers.size(); ++i) text += (i ? "," : "") + printers[i];
  return text + "]" + extra + "}";
}

bool eventually(const std::function<bool()> &condition) {
  return testsupport::TmuxSession::waitUntil(condition);
}

class PanelScreen : public ::testing::Test {
 protected:
  // The installation: the form tree, the device database (unless left out),
  // the printer type with its panel, the server host file, and quorlin as a
  // link to the program; as another user when asked.
  void start(const std::string &scenarioText, bool deviceDatabase = true,
             const std::vector<std::string> &asUser = {}) {
    server_ = std::make_unique<testsupport::SimQuorlind>(root_.dir(), address_, scenarioText);
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"));
    if (deviceDatabase) {
      fs::create_directories(root_.path("/usr/quorlin/etc/ddd/bin"));
      fs::copy_file(DEVICE_DATABASE, root_.path("/usr/quorlin/etc/ddd/bin/solaris_2.b"));
    }
    root_.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=" + address_ + "\n");
    root_.write("/usr/quorlin/etc/pixmap/printers.def",
                "{\n  \"1\"\n  \"5 plain plain_ok plain_err plain_unk\"\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", kStatusDefs);
    root_.write("/usr/quorlin/etc/pixmap/plain/oppanel.def", kPanelDef);
    std::string hosts;
    for (int n = 1; n <= 9; ++n)
      hosts += "10.7.0." + std::to_string(n) + " printer-" + std::to_string(n) + "\n";
    root_.write("/hosts", hosts);
    const std::string run = root_.path("/run");
    fs::create_directories(run);
    fs::create_symlink(QUORLIN_CHAR, run + "/quorlin");
    std::vector<std::string> command = asUser;
    if (!asUser.empty()) {
      // Another user reads the tree and writes its temporary files.
      for (const auto &entry : fs::recursive_directory_iterator(root_.dir()))
        if (!entry.is_symlink()) chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0644);
      chmod(root_.dir().c_str(), 0777);
    }
    command.push_back(run + "/quorlin");
    command.push_back("-C");
    ASSERT_TRUE(session_.start(
        command, {"QUORLIN_TEST_ROOT=" + root_.dir(), "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
                  "QUORLIN_TEST_QN_PORT=" + std::to_string(server_->port())}));
    ASSERT_TRUE(shows("Press Any Key")) << screen();
    keys({"x"});
  }

  std::string screen(bool escapes = false) { return session_.screen(escapes); }
  void keys(const std::vector<std::string> &names) { session_.keys(names); }
  bool shows(const std::string &text) {
    return eventually([&] { return screen().find(text) != std::string::npos; });
  }
  bool gone(const std::string &text) {
    return eventually([&] { return screen().find(text) == std::string::npos; });
  }
  std::vector<testsupport::SimQuorlind::Event> commands(int cmd, int sub) {
    std::vector<testsupport::SimQuorlind::Event> found;
    for (const auto &event : server_->commands())
      if (event.number("cmd") == cmd && event.number("sub") == sub) found.push_back(event);
    return found;
  }
  bool sent(int cmd, int sub, size_t n = 1) {
    return eventually([&] { return commands(cmd, sub).size() == n; });
  }
  size_t bells() {
    const std::string log = session_.rawLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\a'));
  }
  // The status screen drawn with its prompt, every status in.
  void statusScreen(const std::string &row) {
    ASSERT_TRUE(shows(row)) << screen();
    ASSERT_TRUE(shows("Choice:")) << screen();
  }
  void openPanel() {
    statusScreen("   1) alpha");
    keys({"1", "Enter"});
    // Until the first contents arrive the display asks to wait.
    ASSERT_TRUE(shows("[5]")) << screen();
    ASSERT_TRUE(shows("Tray 1 Letter")) << screen();
  }
  // An information line, answered.
  void acknowledge(const std::string &text) {
    ASSERT_TRUE(shows(text)) << screen();
    ASSERT_TRUE(shows("Press Return to Continue")) << screen();
    keys({"Enter"});
  }

  testsupport::TempRoot root_;
  std::string address_ = testsupport::SimQuorlind::loopback_for("oppanel_screen_test");
  std::unique_ptr<testsupport::SimQuorlind> server_;
  testsupport::TmuxSession session_{root_.dir()};
};

TEST_F(PanelScreen, APrintersNumberOpensItsPanelOnceTheContentsArrive) {
  start(scenario({printer("alpha", 1, 0x20)}));
  openPanel();
  EXPECT_EQ(commands(2, 4).size(), 1u);
  std::istringstream lines(screen());
  std::vector<std::string> panel;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(std::string(24, ' ') + "|", 0) == 0 ||
        line.rfind(std::string(24, ' ') + "+", 0) == 0)
      panel.push_back(line.substr(24, 32));
  const std::vector<std::string> golden = {
      "+------------------------------+",  //
      "|+----------------+            |",  //
      "||READY           |  # Ready   |",  //
      "||Tray 1 Letter   |  _ Error   |",  //
      "|+----------------+            |",  //
      "| [1] On [2] Menu [3] [4] [5]  |",  //
      "+------------------------------+",
  };
  EXPECT_EQ(panel, golden) << screen();
  // The lit LED blinks.
  const std::string styled = screen(true);
  EXPECT_NE(styled.find("\x1b[5m#"), std::string::npos) << styled;
  // A plain user's panel: Cancel only.
  EXPECT_NE(screen().find("Cancel"), std::string::npos);
  EXPECT_EQ(screen().find("Add printer"), std::string::npos);
}

TEST_F(PanelScreen, ButtonsPressAndCancelCloses) {
  start(scenario({printer("alpha", 1, 0x20)}));
  openPanel();
  keys({"3", "Enter"});
  ASSERT_TRUE(sent(2, 6)) << screen();
  // The address, then the code of the third button (19).
  const std::string hex = commands(2, 6)[0].fields.at("hex");
  EXPECT_EQ(hex.substr(hex.size() - 4), "0013") << hex;
  const size_t before = bells();
  keys({"6", "Enter"});
  EXPECT_TRUE(eventually([&] { return bells() > before; }));
  EXPECT_EQ(commands(2, 6).size(), 1u);
  // The refused answer stays to be mended.
  keys({"BSpace", "c", "Enter"});
  ASSERT_TRUE(sent(2, 5)) << screen();
  EXPECT_TRUE(shows("Add printer")) << screen();
  EXPECT_TRUE(shows("Refresh Printer")) << screen();
  EXPECT_TRUE(gone("[5]")) << screen();
}

TEST_F(PanelScreen, APrivilegedUserLocksWhereTheFlagsAllow) {
  start(scenario({printer("alpha", 1, 0x124)}));
  openPanel();
  EXPECT_TRUE(shows("Lock Panel")) << screen();
  EXPECT_TRUE(shows("Unlock Panel")) << screen();
  EXPECT_TRUE(shows("Reset Printer")) << screen();
  EXPECT_EQ(screen().find("Reset Print Server"), std::string::npos) << screen();
  keys({"l", "Enter"});
  ASSERT_TRUE(sent(2, 2)) << screen();
  acknowledge("printer-1:1 Operator panel successfully locked.");
  // The panel comes back whole.
  EXPECT_TRUE(gone("Press Return to Continue")) << screen();
  EXPECT_TRUE(shows("|Tray 1 Letter   |")) << screen();
  EXPECT_TRUE(shows("[5]")) << screen();
}

TEST_F(PanelScreen, AnUnprivilegedUserGetsNoLockOrReset) {
  start(scenario({printer("alpha", 1, 0x12c)}), true,
        {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  openPanel();
  const std::string shown = screen();
  EXPECT_EQ(shown.find("Lock Panel"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Reset Print"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cancel"), std::string::npos) << shown;
}

TEST_F(PanelScreen, AddAPrinterThroughTheForm) {
  start(scenario({printer("alpha", 1, 0x20)}));
  statusScreen("   1) alpha");
  keys({"a", "Enter"});
  // The form's host has no value yet, so the form asks for it first.
  ASSERT_TRUE(shows("Type the host name or address of the printer")) << screen();
  session_.type("printer-2");
  ASSERT_TRUE(shows("printer-2")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(shows("printer-2")) << screen();
  ASSERT_TRUE(shows("Add a printer")) << screen();
  keys({"a", "Enter"});
  ASSERT_TRUE(sent(1, 3)) << screen();
  acknowledge("Printer printer-2 Port 1 Was Added Successfully.");
  // The new row: the server's entry gives it no panel, so no number.
  EXPECT_TRUE(shows("      printer-2")) << screen();
  EXPECT_TRUE(shows("   1) alpha")) << screen();
}

TEST_F(PanelScreen, AddingAPrinterTheClientKnowsSaysSo) {
  start(scenario({printer("alpha", 1, 0x20)}));
  statusScreen("   1) alpha");
  keys({"a", "Enter"});
  ASSERT_TRUE(shows("Type the host name or address of the printer")) << screen();
  session_.type("printer-1");
  keys({"Enter"});
  ASSERT_TRUE(shows("Add a printer")) << screen();
  keys({"a", "Enter"});
  acknowledge("The Quorlin Client is already registered for printer host printer-1:1.");
  EXPECT_TRUE(shows("   1) alpha")) << screen();
  EXPECT_EQ(commands(1, 3).size(), 0u);
}

TEST_F(PanelScreen, RemoveAPrinterFromTheList) {
  start(scenario({printer("alpha", 1, 0x20), printer("beta", 2, 0x20)}));
  statusScreen("   2) beta");
  keys({"v", "Enter"});
  ASSERT_TRUE(shows("Select Printer To Remove.")) << screen();
  ASSERT_TRUE(shows("Port 1     Printer: beta")) << screen();
  keys({"2", "Enter"});
  ASSERT_TRUE(sent(3, 6)) << screen();
  ASSERT_TRUE(sent(1, 4)) << screen();
  acknowledge("Printer beta Port 1 Was Removed Successfully.");
  EXPECT_TRUE(shows("   1) alpha")) << screen();
  EXPECT_TRUE(gone("beta")) << screen();
}

TEST_F(PanelScreen, RefreshAPrinterFromTheList) {
  start(scenario({printer("alpha", 1, 0x20)}));
  statusScreen("   1) alpha");
  keys({"h", "Enter"});
  ASSERT_TRUE(shows("Select Printer To Refresh.")) << screen();
  keys({"1", "Enter"});
  ASSERT_TRUE(sent(1, 10)) << screen();
  acknowledge("Printer alpha Port 1 Was Refreshed Successfully.");
  EXPECT_TRUE(shows("   1) alpha")) << screen();
}

TEST_F(PanelScreen, RemoveWithoutPrintersSaysSo) {
  // Without printers no reply comes to draw the status screen; its keys
  // are there all the same.
  start(scenario({}));
  keys({"v", "Enter"});
  EXPECT_TRUE(shows("There are no printers associated with the server.")) << screen();
}

TEST_F(PanelScreen, AddWithoutTheDeviceDatabaseSaysSo) {
  start(scenario({printer("alpha", 1, 0x20)}), false);
  statusScreen("   1) alpha");
  keys({"a", "Enter"});
  EXPECT_TRUE(shows("The device definition database,")) << screen();
  EXPECT_TRUE(shows("is either missing or corrupt.")) << screen();
}

}  // namespace
