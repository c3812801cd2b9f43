// The "-D" form runs of lsztkprt and chztkprt, as the built program on a
// real terminal in tmux against the simulated management server: "-h"
// chooses the print server whose settings open, "-p" stops at the printers
// without a port, and a value changed in chztkprt's form reaches the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testsupport::SimQuorlind;
using testsupport::TmuxSession;

// The change test deletes the contact name with six backspaces, so the value has to stay the six
// letters of "nobody". Both tag value lists hold the same two settings, so the form opens on
// "nobody" and 30 whichever of the two keys the request names.
constexpr const char *kScenario = R"({"printers": [
  {"address": [1, "10.7.0.1", "1"], "name": "h1", "description": "Laser", "adapter_type": 1,
   "features": 128, "statuses": [{"type": 1, "state": 0, "code": 0}]},
  {"address": [1, "10.7.0.2", "1"], "name": "h2", "description": "Laser", "adapter_type": 1,
   "features": 128}],
  "tags": [["adpt_contact_name", 3, 2, "Contact name", [0, 10]],
           ["adpt_job_timeout", 6, 3, "Job time-out", [0, 600]]],
  "tag_values": {"5/240": [[0, "nobody"], [1, 30]], "4/240": [[0, "nobody"], [1, 30]]}})";

// start() has to run first in each test: server_ is null until then, and settingsAsked() and
// sets() read the server's log through it. Its assertions only leave start() itself, so a failed
// start shows up again at the test's first wait.
class SettingsForms : public ::testing::Test {
 protected:
  // Starts the tool with "-D" and the arguments, past the registration's
  // notice.
  void start(const std::string &tool, const std::vector<std::string> &args) {
    // The server has to exist before the command is put together, because its port goes into the
    // tool's environment below.
    server_ = std::make_unique<SimQuorlind>(root_.dir(), address_, kScenario);
    fs::create_directories(root_.path("/usr/quorlin/etc"));
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"));
    root_.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=" + address_ + "\n");
    root_.write("/usr/quorlin/etc/pixmap/printers.def", "{\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", "{\n}\n");
    root_.write("/hosts", "10.7.0.1 h1\n10.7.0.2 h2\n");
    // Both tools are the one built binary, and only the name of the link it is started through
    // tells it which of them to be.
    const std::string link = root_.path("/run/" + tool);
    fs::create_directories(root_.path("/run"));
    fs::create_symlink(QUORLIN_CHAR, link);
    std::vector<std::string> command = {link, "-D"};
    command.insert(command.end(), args.begin(), args.end());
    ASSERT_TRUE(session_.start(
        command, {"QUORLIN_TEST_ROOT=" + root_.dir(), "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
                  "QUORLIN_TEST_QN_PORT=" + std::to_string(server_->port()), "LANG=C"}));
    // The key goes out only once the notice is on the screen; the forms the tests wait for come
    // after it.
    ASSERT_TRUE(session_.waitForScreen("Press Any Key")) << session_.screen();
    session_.keys({"x"});
  }

  bool shows(const std::string &text) { return session_.waitForScreen(text); }
  // Counts the requests for settings since the server started, so 0 proves that no print server's
  // settings were asked for at all.
  int settingsAsked() const {
    int n = 0;
    for (const auto &event : server_->commands())
      if (event.number("sub") == 240) ++n;
    return n;
  }
  // The set requests' data, as hex.
  std::vector<std::string> sets() const {
    // at() throws when a set request was logged without its data, so such a request cannot pass
    // unnoticed as an empty string.
    std::vector<std::string> found;
    for (const auto &event : server_->commands())
      if (event.number("sub") == 241) found.push_back(event.fields.at("hex"));
    return found;
  }

  // The order of the members matters: the session is built on root_, and destruction runs
  // backwards, so the terminal goes first, then the server, and the directory both work in goes
  // last.
  testsupport::TempRoot root_;
  std::string address_ = SimQuorlind::loopback_for("lschztkprt_screen_test");
  std::unique_ptr<SimQuorlind> server_;
  TmuxSession session_{root_.dir()};
};

TEST_F(SettingsForms, ListingAPrintServerShowsItsSettingsReadOnly) {
  start("lsztkprt", {"-h", "h1"});
  ASSERT_TRUE(shows("Contact name  nobody")) << session_.screen();
  const std::string screen = session_.screen();
  // The title proves that "-h h1" skipped the printer choice and opened that print server
  // directly.
  EXPECT_NE(screen.find("[ h1 ]"), std::string::npos) << screen;
  // The line breaks on both sides make this match a whole line, so a number in front of the
  // setting or text after its value would fail.
  EXPECT_NE(screen.find("\nJob time-out  30\n"), std::string::npos) << screen;
  // Statics only: nothing to choose and nothing to apply.
  EXPECT_EQ(screen.find("1)"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("[a] Apply"), std::string::npos) << screen;
  EXPECT_EQ(settingsAsked(), 1);
}

TEST_F(SettingsForms, APrinterWithoutAPortStopsAtThePrinterChoice) {
  start("lsztkprt", {"-p", "-h", "h1"});
  ASSERT_TRUE(shows("Available printer list")) << session_.screen();
  // h1 was named with "-h", yet the list of printers is shown and h2 is in it: "-p" holds the tool
  // at the choice, and no settings are requested before it is made.
  EXPECT_TRUE(shows("2) Port 1     Printer: h2")) << session_.screen();
  EXPECT_EQ(settingsAsked(), 0);
}

TEST_F(SettingsForms, AValueChangedInTheFormReachesTheServer) {
  start("chztkprt", {"-h", "h1"});
  // Here the setting carries a number, unlike in lsztkprt's form, and that number is what the next
  // keys choose.
  ASSERT_TRUE(shows("1) Contact name  nobody")) << session_.screen();
  session_.keys({"1", "Enter"});
  ASSERT_TRUE(shows("Contact name: nobody")) << session_.screen();
  // The field opens with the old value in it. One backspace for each letter of "nobody" empties
  // it; with fewer, the rest would stay in front of "lobby".
  session_.keys(std::vector<std::string>(6, "BSpace"));
  session_.type("lobby");
  session_.keys({"Enter"});
  ASSERT_TRUE(shows("1) Contact name  lobby")) << session_.screen();
  session_.keys({"a", "Enter"});
  ASSERT_TRUE(shows("All changes were successful!")) << session_.screen();
  // Read only after the success message, when the request is sure to be in the server's log. In
  // the hex below, 05 is the length of "lobby", 6c6f626279 its letters and 00 the closing zero
  // byte.
  const std::vector<std::string> sent = sets();
  ASSERT_EQ(sent.size(), 1u);
  // One setting, tag 0, the new text.
  EXPECT_NE(sent[0].find("00010000056c6f62627900"), std::string::npos) << sent[0];
}

}  // namespace
