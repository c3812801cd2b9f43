// ztkprt -NS on a real terminal (a private tmux server), run as root in a
// re-rooted installation with the stand-in LP service: a serial device and a
// queue on it made through the forms, the queue listed, changed and
// removed, the LP status screen; the device tools over a stored device; and
// an unprivileged user refused a privileged entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common_libraries/paths/paths.h"
#include "tests/support/lp_standin.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRoot;
using testsupport::TmuxSession;
using Argv = std::vector<std::string>;

class DevQueScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string etc = root_.path("/usr/quorlin/etc");
    for (const char *dir : {"/catalogs/C", "/pixmap", "/ddd/bin", "/pdd/bin"})
      fs::create_directories(etc + dir);
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    fs::create_directories(root_.path("/usr/spool"));
    const auto copy = [](const std::string &from, const std::string &to) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    };
    copy(FORM_TREE, etc + "/ldd.b");
    copy(CATALOGUE, etc + "/catalogs/C/Quorlin.cat");
    copy(HELP_FILE, etc + "/catalogs/C/quorlin.help");
    copy(DEVICE_DATABASE, etc + "/ddd/bin/solaris_2.b");
    for (const char *name : {"laser_ps_pcl.b", "dotmatrix_escp.b", "desc.file"})
      copy(std::string(PRINTER_DESCRIPTIONS) + "/" + name, etc + "/pdd/bin/" + name);
    for (const char *name : {"printers.def", "status.def"})
      copy(std::string(PIXMAP_DIR) + "/" + name, etc + "/pixmap/" + name);
    session_ = std::make_unique<TmuxSession>(root_.dir());
  }

  // The tool's link, where the privilege check looks for its program file.
  std::string tool(const std::string &name) const {
    const std::string link = root_.path("/usr/quorlin/bin/" + name);
    if (!fs::is_symlink(link)) fs::create_symlink(QUORLIN_CHAR, link);
    return link;
  }
  Argv env() const {
    return {"QUORLIN_TEST_ROOT=" + root_.dir(), "LANG=C", "QUORLIN_TEST_QN_PORT=9"};
  }

  void start(const std::string &name, Argv prefix = {}) {
    prefix.push_back(tool(name));
    prefix.push_back("-NS");
    ASSERT_TRUE(session_->start(prefix, env()));
    ASSERT_TRUE(session_->waitForScreen("Choice: ")) << session_->screen();
  }

  // Types an answer and waits for text on the screen.
  ::testing::AssertionResult answer(const std::string &typed, const std::string &text) {
    if (session_->answer(typed, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after \"" << typed << "\" no \"" << text << "\" in:\n"
                                         << session_->screen();
  }

  std::string spool(const std::string &relative) const {
    return root_.path("/usr/spool/quorlin/" + relative);
  }

  // From the change menu of queue q1: its copies from 1 to 2, saved.
  void changeCopiesOfQ1ToTwo() {
    ASSERT_TRUE(answer("2", "[ PostScript options ]"));
    ASSERT_TRUE(answer("3", "Type the number of copies (1 - 999): 1"));
    session_->keys({"BSpace"});
    ASSERT_TRUE(answer("2", "[ PostScript options ]"));
    ASSERT_TRUE(answer("a", "[ Change the q1 queue ]"));
    ASSERT_TRUE(answer("d", "Queue q1 was changed successfully."));
  }

  TempRoot root_;
  testsupport::LpStandIn lp_{root_};
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(DevQueScreen, ASerialDeviceAndAQueueMadeListedChangedAndRemoved) {
  start("ztkprt");
  // The serial device: back at the first form after message 513.
  ASSERT_TRUE(answer("1", "Type the name of the new virtual device"));
  ASSERT_TRUE(answer("d1", "[ Transport type ]"));
  ASSERT_TRUE(answer("1", "[ Serial device ]"));
  ASSERT_TRUE(answer("a", "Device d1 was installed successfully."));
  ASSERT_TRUE(answer("", "[ Printer administration ]"));
  EXPECT_TRUE(fs::exists(spool("vir_devices/d1")));

  // A queue on it: the device list, the description list, the data stream.
  ASSERT_TRUE(answer("5", "Type the name of the new virtual queue"));
  ASSERT_TRUE(answer("q1", "[ Make a virtual queue ]"));
  ASSERT_TRUE(answer("a", "[ Current Device ]"));
  ASSERT_TRUE(answer("1", "[ Current Printer ]"));
  ASSERT_TRUE(answer("2", "[ Data stream ]"));
  ASSERT_TRUE(answer("1", "[ PostScript options ]"));
  ASSERT_TRUE(answer("a", "Installing print services"));
  ASSERT_TRUE(answer("", "Queue q1 was installed successfully."));
  ASSERT_TRUE(answer("", "[ Printer administration ]"));
  EXPECT_TRUE(fs::exists(spool("vir_queues/q1/.q1")));
  using paths::LpCommand;
  const std::vector<Argv> installing = {
      {paths::lp_command(LpCommand::lpadmin), "-p", "q1", "-v", "/dev/null", "-I",
       "PS,simple,ascii,postscript", "-m", "pelrix_model", "-o", "nobanner"},
      {paths::lp_command(LpCommand::accept), "q1"},
      {paths::lp_command(LpCommand::enable), "q1"},
  };
  std::vector<testsupport::LpStandIn::Call> calls = lp_.calls();
  ASSERT_GE(calls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const testsupport::LpStandIn::Call &call = calls[calls.size() - 3 + i];
    EXPECT_EQ(call.argv, installing[i]);
    EXPECT_TRUE(call.real == 0 && call.effective == 0 && call.saved == 0);
  }

  // Listed: a screen of static lines.
  ASSERT_TRUE(answer("7", "[ Current Queue ]"));
  ASSERT_TRUE(answer("1", "[ Information for queue q1 ]"));
  ASSERT_TRUE(answer("c", "[ Current Queue ]"));
  ASSERT_TRUE(answer("c", "[ Printer administration ]"));

  // Changed: the change menu of its options, Done, the file rewritten.
  ASSERT_TRUE(answer("6", "[ Current Queue ]"));
  ASSERT_TRUE(answer("1", "[ Change the q1 queue ]"));
  ASSERT_NO_FATAL_FAILURE(changeCopiesOfQ1ToTwo());
  ASSERT_TRUE(answer("", "[ Current Queue ]"));
  EXPECT_NE(TempRoot::read(spool("vir_queues/q1/.q1")).find("\nps_copies=2\n"), std::string::npos);
  ASSERT_TRUE(answer("c", "[ Printer administration ]"));

  // Removed after the question; the list again holds no queue.
  ASSERT_TRUE(answer("8", "[ Current Queue ]"));
  ASSERT_TRUE(answer("1", "Remove queue: q1?"));
  ASSERT_TRUE(answer("y", "Queue q1 was removed successfully."));
  ASSERT_TRUE(answer("", "No queues have been created on this system."));
  EXPECT_FALSE(fs::exists(spool("vir_queues/q1")));
  EXPECT_TRUE(lp_.queue("q1").empty());
}

TEST_F(DevQueScreen, AStoredDeviceIsListedAndChangedAndACorruptOneReported) {
  start("ztkprt");
  ASSERT_TRUE(answer("1", "Type the name of the new virtual device"));
  ASSERT_TRUE(answer("d1", "[ Transport type ]"));
  ASSERT_TRUE(answer("2", "[ Parallel device ]"));
  ASSERT_TRUE(answer("a", "Device d1 was installed successfully."));
  ASSERT_TRUE(answer("", "[ Printer administration ]"));

  ASSERT_TRUE(answer("3", "[ Current Device ]"));
  ASSERT_TRUE(answer("1", "[ Information for device d1 ]"));
  const std::string listing = session_->screen();
  EXPECT_NE(listing.find("Device name            d1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Bidirectional port     No"), std::string::npos) << listing;
  ASSERT_TRUE(answer("c", "[ Current Device ]"));
  ASSERT_TRUE(answer("c", "[ Printer administration ]"));

  ASSERT_TRUE(answer("2", "[ Current Device ]"));
  ASSERT_TRUE(answer("1", "[ Change the d1 Device ]"));
  ASSERT_TRUE(answer("1", "[ Parallel device ]"));
  ASSERT_TRUE(answer("3", "[ Bidirectional port ]"));
  ASSERT_TRUE(answer("1", "[ Parallel device ]"));
  ASSERT_TRUE(answer("a", "[ Change the d1 Device ]"));
  ASSERT_TRUE(answer("d", "Device d1 was changed successfully."));
  ASSERT_TRUE(answer("", "[ Current Device ]"));
  EXPECT_NE(TempRoot::read(spool("vir_devices/d1")).find("\nbpp_device=yes\n"), std::string::npos);
  ASSERT_TRUE(answer("c", "[ Printer administration ]"));

  root_.write("/usr/spool/quorlin/vir_devices/d1", "device_name=d1\ntransport_type=carrier\n");
  ASSERT_TRUE(answer("3", "[ Current Device ]"));
  ASSERT_TRUE(answer("1", "The item carrier is not a valid choice for tag transport_type."));
  ASSERT_TRUE(answer("", "Device d1 is corrupt."));
  ASSERT_TRUE(answer("o", "[ Current Device ]"));
}

TEST_F(DevQueScreen, TheLpStatusScreenIndentsTabLedLines) {
  lp_.fail("lpstat", 0, "printer q is idle.\n\tForm mounted:");
  start("ztkprt");
  ASSERT_TRUE(answer("10", "[ Queue status ]"));
  const std::string screen = session_->screen();
  EXPECT_NE(screen.find("\nprinter q is idle."), std::string::npos) << screen;
  EXPECT_NE(screen.find("\n      Form mounted:"), std::string::npos) << screen;
}

TEST_F(DevQueScreen, AnUnprivilegedUserIsRefusedAPrivilegedEntry) {
  chmod(root_.dir().c_str(), 0755);
  start("ztkprt", {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  ASSERT_TRUE(answer("1", "You must be either root or a member of the same group as ztkprt"));
  session_->keys({"o", "Enter"});
  int status = -1;
  ASSERT_TRUE(session_->waitForExit(&status)) << session_->screen();
  EXPECT_EQ(status, 255);
  EXPECT_FALSE(fs::exists(spool("vir_devices")));
}

// The tools' command lines that start a form run on the terminal.
class ToolCommandScreen : public DevQueScreen {
 protected:
  void make(const std::string &name, const Argv &args) {
    Argv argv = {tool(name), "-NS", "-c"};
    argv.insert(argv.end(), args.begin(), args.end());
    const testsupport::RunResult made = testsupport::run(argv, "", env());
    ASSERT_EQ(made.status, 0) << made.err;
  }
  void startWith(const std::string &name, const Argv &args, const std::string &text) {
    Argv argv = {tool(name), "-NS"};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(session_->start(argv, env()));
    ASSERT_TRUE(session_->waitForScreen(text)) << session_->screen();
  }
};

TEST_F(ToolCommandScreen, ChztkqueOpensOnTheNamedQueuesSettings) {
  make("mkztkdev", {"-d", "d1", "-ser", "-p", "/dev/ttya"});
  make("mkztkque", {"-q", "q1", "-d", "d1", "-p", "laser_ps_pcl.b", "-s", "ps"});
  startWith("chztkque", {"-q", "q1"}, "[ Change the q1 queue ]");
  ASSERT_NO_FATAL_FAILURE(changeCopiesOfQ1ToTwo());
  EXPECT_NE(TempRoot::read(spool("vir_queues/q1/.q1")).find("\nps_copies=2\n"), std::string::npos);
}

TEST_F(ToolCommandScreen, MkztkqueWithADeviceFlagStaysOnTheCharacterScreen) {
  make("mkztkdev", {"-d", "d1", "-ser", "-p", "/dev/ttya"});
  startWith("mkztkque", {"-d", "d1"}, "Type the name of the new virtual queue");
  ASSERT_TRUE(answer("q1", "[ Make a virtual queue ]"));
  ASSERT_TRUE(answer("a", "[ Current Device ]"));
}

}  // namespace
