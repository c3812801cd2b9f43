// The road of one request on a real terminal: ztkprt against the simulated
// management server on a loopback address of the test's own picks a print
// server from the server's list, shows its settings area as a menu, sends
// the one value changed, asks before a change that needs a reset and resets
// after the set's answer; and the empty cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::TmuxSession;

// The prompt of a message that waits for Return.
constexpr const char *kContinue = "Press Return to Continue.";

// Two print servers, ps1 of type 4 and ps2 of type 7; area 0 of each holds
// a contact (access 2), a job time-out (access 3) and the way to area 2,
// which is empty.
constexpr const char *kPrinters = R"("printers": [
    {"address": [1, "10.6.0.1", "1"], "name": "", "description": "Laser", "printer_type": 5,
     "adapter_type": 4},
    {"address": [1, "10.6.0.2", "1"], "name": "", "description": "Laser", "printer_type": 5,
     "adapter_type": 7}])";
constexpr const char *kTags = R"("tags": [
    ["contact", 3, 2, "Contact", [0, 32], 5, 0],
    ["job_timeout", 6, 3, "Job timeout", [0, 600], 5, 0],
    ["more", 1, 1, "More settings", 2, 5, 0]],
  "tag_values": {"5/240/0": [[0, "Room 1"], [1, 30], [2, 0]], "5/240/2": []})";

std::string scenario(const std::string &extra = "", bool printers = true) {
  return std::string("{") + (printers ? kPrinters : R"("printers": [])") + ", " + kTags + extra +
         "}";
}

class SettingsScreen : public ::testing::Test {
 protected:
  void start(const std::string &scenarioText,
             const std::string &hosts = "10.6.0.1 ps1\n10.6.0.2 ps2\n") {
    server_ = std::make_unique<testsupport::SimQuorlind>(root_.dir(), address_, scenarioText);
    const std::string etc = root_.path("/usr/quorlin/etc");
    fs::create_directories(etc + "/catalogs/C");
    fs::create_directories(etc + "/pixmap");
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    fs::copy_file(FORM_TREE, etc + "/ldd.b");
    fs::copy_file(CATALOGUE, etc + "/catalogs/C/Quorlin.cat");
    fs::copy_file(HELP_FILE, etc + "/catalogs/C/quorlin.help");
    for (const char *name : {"printers.def", "status.def"})
      fs::copy_file(std::string(PIXMAP_DIR) + "/" + name, etc + "/pixmap/" + name);
    root_.write("/hosts", hosts);
    // The tool's link, where the privilege check looks for its program file.
    const std::string tool = root_.path("/usr/quorlin/bin/ztkprt");
    fs::create_symlink(QUORLIN_CHAR, tool);
    ASSERT_TRUE(session_.start(
        {tool, "-S", address_},
        {"QUORLIN_TEST_ROOT=" + root_.dir(), "LANG=C", "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
         "QUORLIN_TEST_QN_PORT=" + std::to_string(server_->port())}));
    ASSERT_TRUE(session_.waitForRaw("Choice: ")) << session_.screen();
  }

  // Types an answer and waits for text on the screen, then for the prompt
  // that ends the screen (the entry's own text for a field), after which the
  // next answer is read.
  ::testing::AssertionResult answer(const std::string &typed, const std::string &text,
                                    const std::string &prompt = "Choice: ") {
    const std::size_t before = session_.rawLog().size();
    if (!typed.empty()) session_.type(typed);
    session_.keys({"Enter"});
    if (session_.waitForRaw(text, before)) {
      const std::size_t at = session_.rawLog().find(text, before);
      if (prompt.empty() || session_.waitForRaw(prompt, at)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "after \"" << typed << "\" no \"" << text << "\" in:\n"
                                         << session_.screen();
  }

  // The settings commands the server received (4 and 5), in order.
  std::vector<std::string> settingsCommands() const {
    std::vector<std::string> kept;
    for (const auto &event : server_->commands())
      if (event.number("cmd") == 5) kept.push_back("5/" + std::to_string(event.number("sub")));
    return kept;
  }
  std::string lastSet() const {
    std::string hex;
    for (const auto &event : server_->commands())
      if (event.number("cmd") == 5 && event.number("sub") == 241) hex = event.fields.at("hex");
    return hex;
  }

  // From the ztkprt menu to print server ps1's area 0.
  void openPs1() {
    ASSERT_TRUE(answer("1", "[ Printer or print server ]"));
    ASSERT_TRUE(answer("1", "[ Available print servers list ]"));
    ASSERT_TRUE(session_.waitForScreen("Print Server: ps1")) << session_.screen();
    ASSERT_TRUE(answer("1", "[ ps1 ]"));
  }

  testsupport::TempRoot root_;
  std::string address_ = testsupport::SimQuorlind::loopback_for("settings_screen_test");
  std::unique_ptr<testsupport::SimQuorlind> server_;
  TmuxSession session_{root_.dir()};
};

TEST_F(SettingsScreen, AChangedStringIsSentAlone) {
  start(scenario());
  ASSERT_TRUE(answer("1", "[ Printer or print server ]"));
  ASSERT_TRUE(answer("1", "[ Available print servers list ]"));
  // One item per host with its type's name.
  ASSERT_TRUE(session_.waitForScreen("Zentrok Pelrix Hesk Serial")) << session_.screen();
  EXPECT_NE(session_.screen().find("Pelrix Tolm"), std::string::npos) << session_.screen();
  ASSERT_TRUE(answer("1", "[ ps1 ]"));
  ASSERT_TRUE(session_.waitForScreen("Room 1")) << session_.screen();
  // Nothing changed yet: message 353 and no set.
  ASSERT_TRUE(answer("a", "Nothing has changed.", kContinue));
  ASSERT_TRUE(answer("", "[ ps1 ]"));
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240"}));
  ASSERT_TRUE(answer("1", "Contact: Room 1", ""));
  for (int i = 0; i < 6; ++i) session_.keys({"BSpace"});
  ASSERT_TRUE(answer("Hall 2", "[ ps1 ]"));
  ASSERT_TRUE(answer("a", "All changes were successful!", kContinue));
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240", "5/241"}));
  // Only the contact: one entry, tag 0, "Hall 2".
  const std::string set = lastSet();
  ASSERT_GE(set.size(), 24u);
  EXPECT_EQ(set.substr(set.size() - 24), "000100000648616c6c203200") << set;
  ASSERT_TRUE(answer("", "[ Available print servers list ]"));
}

TEST_F(SettingsScreen, AResetIsAskedAndFollowsTheSetsAnswer) {
  start(scenario(R"(, "answers": {"5/241": {"reply": "5/241", "delay": 0.5}})"));
  ASSERT_NO_FATAL_FAILURE(openPs1());
  ASSERT_TRUE(answer("2", "Job timeout (0 - 600): 30", ""));
  session_.keys({"BSpace", "BSpace"});
  ASSERT_TRUE(answer("60", "[ ps1 ]"));
  // No: nothing is sent and the menu stays.
  ASSERT_TRUE(answer("a", "The print server must be reset", ""));
  ASSERT_TRUE(answer("n", "[ ps1 ]"));
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240"}));
  // Yes: the set, its delayed answer, then the reset.
  ASSERT_TRUE(answer("a", "The print server must be reset", ""));
  ASSERT_TRUE(answer("y", "All changes were successful!", kContinue));
  ASSERT_TRUE(answer("", "ps1 Print server successfully reset.", kContinue));
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240", "5/241", "5/1"}));
}

TEST_F(SettingsScreen, ASetAnsweredWithAnErrorIsStillFollowedByTheReset) {
  start(scenario(R"(, "answers": {"5/241": {"reply": "5/241",
                                            "error": {"code": 9, "text": "Refused"}}})"));
  ASSERT_NO_FATAL_FAILURE(openPs1());
  ASSERT_TRUE(answer("2", "Job timeout (0 - 600): 30", ""));
  session_.keys({"BSpace", "BSpace"});
  ASSERT_TRUE(answer("60", "[ ps1 ]"));
  ASSERT_TRUE(answer("a", "The print server must be reset", ""));
  // The error is shown first; the reset follows all the same, as the user
  // confirmed it.
  ASSERT_TRUE(answer("y", "Refused", kContinue));
  ASSERT_TRUE(answer("", "ps1 Print server successfully reset.", kContinue));
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240", "5/241", "5/1"}));
}

// The demo's print servers: area 0 leads to the array of ports (area 4),
// each port to its counters (area 5 with the port's index).
TEST_F(SettingsScreen, TheDemoServersAreasAndArraysOpenAndAnArrayChangeIsFramed) {
  std::ifstream in(DEMO_SCENARIO);
  std::stringstream demo;
  demo << in.rdbuf();
  std::string hosts;
  for (int n = 1; n <= 12; ++n)
    hosts += "127.0.0." + std::to_string(100 + n) + " demo" + std::to_string(n) + "\n";
  start(demo.str(), hosts);
  ASSERT_TRUE(answer("1", "[ Printer or print server ]"));
  ASSERT_TRUE(answer("1", "[ Available print servers list ]"));
  ASSERT_TRUE(answer("1", "[ demo1 ]"));
  ASSERT_TRUE(session_.waitForScreen("TCP/IP | AppleTalk")) << session_.screen();
  ASSERT_TRUE(answer("8", "com1"));
  ASSERT_TRUE(answer("8", "Jobs printed"));
  EXPECT_TRUE(session_.waitForScreen("17")) << session_.screen();
  ASSERT_TRUE(answer("c", "com1"));
  // The second port's mode: its index, the mode and the end go out.
  ASSERT_TRUE(answer("7", "[ Mode ]"));
  ASSERT_TRUE(answer("1", "com1"));
  ASSERT_TRUE(answer("a", "The print server must be reset", ""));
  ASSERT_TRUE(answer("y", "All changes were successful!", kContinue));
  ASSERT_TRUE(answer("", "demo1 Print server successfully reset.", kContinue));
  const std::string set = lastSet();
  ASSERT_GE(set.size(), 24u);
  // Area 4, no index, three entries: the port's index 1, its mode 1, the end.
  const std::string framed = "04000003000d010010000100130000";
  EXPECT_EQ(set.substr(set.size() - framed.size()), framed) << set;
  // Back at area 0.
  ASSERT_TRUE(answer("", "Front desk"));
}

TEST_F(SettingsScreen, AnEmptyAreaHasNoInformation) {
  start(scenario());
  ASSERT_NO_FATAL_FAILURE(openPs1());
  ASSERT_TRUE(answer("3", "No information available.", ""));
}

TEST_F(SettingsScreen, AnEmptyServerListIsAMessage) {
  start(scenario("", false));
  ASSERT_TRUE(answer("1", "[ Printer or print server ]"));
  ASSERT_TRUE(answer("1", "There are no print servers associated with the server.", ""));
}

}  // namespace
