// The printer status screen of quorlin, run as the built program in a tmux
// terminal of 80 x 24 against the simulated management server on a loopback
// address of the test's own, in a temporary installation tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// The status definitions of the test: code 0 ready, code 1 a paper jam (an
// error).
constexpr const char *kStatusDefs =
    "{\n"
    "  \"R0 1 900 0 0\" \"Ready\" \"The printer is ready.\"\n"
    "  \"R1 2 300 1 1\" \"Paper jam\" \"Paper is jammed in the printer.\"\n"
    "  \"LAST\"\n"
    "}\n";

std::string printer(const std::string &name, int n, int features, int code) {
  return R"({"address": [1, "10.7.0.)" + std::to_string(n) + R"(", "1"], "name": ")" + name +
         R"(", "description": "Laser", "printer_type": 5, "adapter_type": 7, "features": )" +
         std::to_string(features) + R"(, "statuses": [{"type": 1, "state": 0, "code": )" +
         std::to_string(code) + R"(}, {"type": 1, "state": 0, "code": )" +
         std::to_string(1 - code) + R"(}]})";
}

std::string scenario(const std::vector<std::string> &printers, const std::string &extra = "") {
  std::string text = R"({"printers": [)";
  for (size_t i = 0; i < printers.size(); ++i) text += (i ? "," : "") + printers[i];
  return text + "]" + extra + "}";
}

bool eventually(const std::function<bool()> &condition) {
  return testsupport::TmuxSession::waitUntil(condition);
}

class StatusScreen : public ::testing::Test {
 protected:
  // The installation: the form tree, the status definitions, the server host
  // file naming the simulated server, and quorlin as a link to the program.
  void start(const std::string &scenarioText, const std::string &args = "-C") {
    server_ = std::make_unique<testsupport::SimQuorlind>(root_.dir(), address_, scenarioText);
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"));
    root_.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=" + address_ + "\n");
    root_.write("/usr/quorlin/etc/pixmap/printers.def",
                "{\n  \"1\"\n  \"5 plain plain_ok plain_err plain_unk\"\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", kStatusDefs);
    // A panel of two rows of 16 characters without screens, lights or keys.
    root_.write("/usr/quorlin/etc/pixmap/plain/oppanel.def", "{\n  \"2 16 0 0 0 0\"\n}\n");
    // Every printer's address has a name here, so no name server is asked.
    std::string hosts;
    for (int n = 1; n <= 30; ++n)
      hosts += "10.7.0." + std::to_string(n) + " printer-" + std::to_string(n) + "\n";
    root_.write("/hosts", hosts);
    // The client runs from a folder of its own, so that the installation's
    // bin can hold the stand-in that a restart starts.
    const std::string run = root_.path("/run");
    fs::create_directories(run);
    fs::create_symlink(QUORLIN_CHAR, run + "/quorlin");
    root_.write("/usr/quorlin/bin/quorlin",
                "#!/bin/sh\necho \"restarted:$*\" >> " + root_.path("/restart.log") + "\n");
    fs::permissions(root_.path("/usr/quorlin/bin/quorlin"), fs::perms::owner_all);
    ASSERT_TRUE(session_.start(
        {run + "/quorlin", args},
        {"QUORLIN_TEST_ROOT=" + root_.dir(), "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
         "QUORLIN_TEST_QN_PORT=" + std::to_string(server_->port())}));
    // The registration's notice waits for a key.
    ASSERT_TRUE(eventually([&] { return screen().find("Press Any Key") != std::string::npos; }))
        << screen();
    keys({"x"});
  }

  std::string screen(bool escapes = false) { return session_.screen(escapes); }
  void keys(const std::vector<std::string> &names) { session_.keys(names); }
  bool shows(const std::string &text) {
    return eventually([&] { return screen().find(text) != std::string::npos; });
  }
  int commands(int cmd, int sub) {
    int n = 0;
    for (const auto &event : server_->commands())
      if (event.number("cmd") == cmd && event.number("sub") == sub) ++n;
    return n;
  }
  // The status replies closed by the server's DONE, on which the client
  // hands them to its callback.
  int statusesDone() {
    constexpr long kDone = 0x40;
    int n = 0;
    for (const auto &event : server_->log())
      if (event.kind == "out" && event.number("cmd") == 3 && event.number("sub") == 4 &&
          (event.number("flags", 16) & kDone))
        ++n;
    return n;
  }
  std::string rawLog() { return session_.rawLog(); }
  int exitStatus() {
    int status = -1;
    return session_.waitForExit(&status) ? status : -1;
  }

  testsupport::TempRoot root_;
  std::string address_ = testsupport::SimQuorlind::loopback_for("status_screen_test");
  std::unique_ptr<testsupport::SimQuorlind> server_;
  testsupport::TmuxSession session_{root_.dir()};
};

TEST_F(StatusScreen, ThePrinterInErrorComesFirstInReverseVideo) {
  start(
      scenario({printer("alpha", 1, 32, 0), printer("beta", 2, 32, 1), printer("gamma", 3, 0, 0)}));
  // Every status is in and the screen drawn to its entry prompt.
  ASSERT_TRUE(eventually([&] { return statusesDone() == 3; })) << statusesDone();
  ASSERT_TRUE(shows("Paper jam")) << screen();
  ASSERT_TRUE(shows("Choice:")) << screen();
  std::istringstream lines(screen());
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);)
    if (line.find("Laser") != std::string::npos) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u) << screen();
  EXPECT_EQ(rows[0].substr(0, 6), "E  2) ");
  EXPECT_NE(rows[0].find("beta"), std::string::npos);
  EXPECT_NE(rows[0].find("Paper jam"), std::string::npos);
  EXPECT_EQ(rows[1].substr(0, 6), "   1) ");
  EXPECT_EQ(rows[2].substr(0, 6), "      ");
  EXPECT_NE(rows[2].find("gamma"), std::string::npos);
  // Reverse video on the error row only.
  const std::string styled = screen(true);
  const size_t reverse = styled.find("\x1b[7m");
  ASSERT_NE(reverse, std::string::npos) << styled;
  EXPECT_LT(reverse, styled.find("beta"));
  EXPECT_EQ(styled.find("\x1b[7m", reverse + 1), std::string::npos) << styled;
}

TEST_F(StatusScreen, APrinterWithoutAPanelCannotBeChosen) {
  start(scenario({printer("alpha", 1, 32, 0), printer("gamma", 2, 0, 0)}));
  ASSERT_TRUE(shows("gamma")) << screen();
  const std::string before = rawLog();
  const size_t bells = static_cast<size_t>(std::count(before.begin(), before.end(), '\a'));
  keys({"2", "Enter"});
  EXPECT_TRUE(eventually([&] {
    const std::string log = rawLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\a')) > bells;
  }));
  EXPECT_EQ(commands(2, 4), 0);
}

TEST_F(StatusScreen, MorePrintersThanFitArePaged) {
  std::vector<std::string> printers;
  for (int i = 1; i <= 25; ++i)
    printers.push_back(printer("p" + std::to_string(100 + i), i, 32, 0));
  start(scenario(printers));
  ASSERT_TRUE(shows("[f] Forward")) << screen();
  EXPECT_TRUE(shows("p101"));
  // Every status is in (each redraw starts at the first page again).
  ASSERT_TRUE(eventually([&] { return statusesDone() == 25; })) << statusesDone();
  keys({"f", "Enter"});
  EXPECT_TRUE(shows("p125")) << screen();
  EXPECT_TRUE(eventually([&] { return screen().find("p101 ") == std::string::npos; })) << screen();
}

TEST_F(StatusScreen, AStatusPushRedrawsAndKeepsTheTypedNumber) {
  start(scenario({printer("alpha", 1, 32, 0), printer("beta", 2, 32, 0)}));
  ASSERT_TRUE(eventually([&] { return statusesDone() == 2; })) << statusesDone();
  ASSERT_TRUE(shows("Choice:")) << screen();
  keys({"1"});
  server_->command("push beta");
  ASSERT_TRUE(shows("Paper jam")) << screen();
  keys({"Enter"});
  EXPECT_TRUE(eventually([&] { return commands(2, 4) == 1; })) << screen();
}

TEST_F(StatusScreen, AServerRestartAsksAndStartsTheClientAgain) {
  start(scenario(
      {printer("alpha", 1, 32, 0)},
      R"(, "answers": {"3/5": {"reply": "3/5", "error": {"code": 2, "text": "restarted"}}})"));
  ASSERT_TRUE(shows("Server restarted.  Do you want to restart Quorlin ?")) << screen();
  keys({"y", "Enter"});
  EXPECT_EQ(exitStatus(), 254) << screen();
  EXPECT_EQ(testsupport::TempRoot::read(root_.path("/restart.log")),
            "restarted:-C  -S " + address_ + "\n");
}

TEST_F(StatusScreen, ExitEndsTheRunAndUnregisters) {
  start(scenario({printer("alpha", 1, 32, 0)}));
  ASSERT_TRUE(shows("alpha")) << screen();
  keys({"e", "Enter"});
  EXPECT_EQ(exitStatus(), 0) << screen();
  EXPECT_TRUE(eventually([&] { return commands(6, 2) == 1; }));
}

}  // namespace
