// ztkprt -NS on a real terminal (a private tmux server), run as root in a
// re-rooted installation with the stand-in LP service: a serial device and a
// queue on it made through the forms, the queue listed, changed and
// removed, the LP status screen; the device tools over a stored device; and
// an unprivileged user refused a privileged entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common_libraries/paths/paths.h"
#include "tests/support/lp_standin.h"
#include "tests/support/netscout_standin.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"
#include "tests/support/tool_tree.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRoot;
using testsupport::TmuxSession;
using Argv = std::vector<std::string>;

class DevQueScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::installToolTree(
        root_, {FORM_TREE, CATALOGUE, DEVICE_DATABASE, PRINTER_DESCRIPTIONS, PIXMAP_DIR});
    fs::copy_file(HELP_FILE, root_.path("/usr/quorlin/etc/catalogs/C/quorlin.help"));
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

// Network devices: ztkprt against the simulated management server, the
// print-only client with the stand-in netscout, and the print-only tools that
// only a server could serve. printer9 is a print server with two ports the
// server knows (data only: nothing is sent to it).
constexpr const char *kNetworkScenario = R"({"printers": [
  {"address": [1, "127.0.0.9", "1"], "name": "printer9", "adapter_type": 3},
  {"address": [1, "127.0.0.9", "2"], "name": "printer9", "adapter_type": 3}]})";

class NetworkDeviceScreen : public DevQueScreen {
 protected:
  void SetUp() override {
    DevQueScreen::SetUp();
    fs::create_directories(root_.path("/tmp"));
    root_.write("/hosts", "127.0.0.9 printer9\n");
  }

  // The link of a tool to client.
  std::string toolOf(const std::string &client, const std::string &name) const {
    const std::string link = root_.path("/usr/quorlin/bin/" + name);
    if (!fs::is_symlink(link)) fs::create_symlink(client, link);
    return link;
  }
  Argv envWith(unsigned short port) const {
    return {"QUORLIN_TEST_ROOT=" + root_.dir(), "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
            "LANG=C", "QUORLIN_TEST_QN_PORT=" + std::to_string(port)};
  }
  void startWith(const Argv &command, unsigned short port) {
    ASSERT_TRUE(session_->start(command, envWith(port)));
    ASSERT_TRUE(session_->waitForScreen("Choice: ")) << session_->screen();
  }

  // The number the menu on the screen gives the item labelled label ("" when
  // it has none): the menu's entries depend on the server and the tools.
  std::string itemNumber(const std::string &label) {
    const std::string screen = session_->screen();
    const size_t at = screen.find(") " + label);
    if (at == std::string::npos) return "";
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(screen[start - 1]))) --start;
    return screen.substr(start, at - start);
  }

  // From the ztkprt menu to the port choice of printer9 on the tracked
  // transport, its read community typed over.
  void enterPrinter9() {
    const std::string item = itemNumber("Make a virtual device");
    ASSERT_FALSE(item.empty()) << session_->screen();
    ASSERT_TRUE(answer(item, "Type the name of the new virtual device"));
    ASSERT_TRUE(answer("n1", "[ Transport type ]"));
    ASSERT_TRUE(answer("4", "Type the host name or address of the printer"));
    ASSERT_TRUE(answer("printer9", "[ Network printer ]"));
    ASSERT_TRUE(answer("2", "Type the community that reads"));
    session_->keys(Argv(6, "BSpace"));
    session_->type("rc");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitForScreen("Read community   rc")) << session_->screen();
    ASSERT_TRUE(answer("a", "[ Print server port ]"));
  }

  // Port 2, the options as they are, and the device written.
  void choosePortTwoAndInstall() {
    ASSERT_TRUE(answer("2", "[ Network device with job tracking ]"));
    ASSERT_TRUE(answer("a", "Device n1 was installed successfully."));
    const std::string file = TempRoot::read(spool("vir_devices/n1"));
    for (const char *line : {"transport_type=network_ejn\n", "network_host=printer9\n",
                             "harrok_ports=2\n", "read_net_host_comm=public\n"})
      EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
  }
};

TEST_F(NetworkDeviceScreen, ZtkprtLearnsThePortsFromTheServer) {
  testsupport::SimQuorlind server(root_.dir(), testsupport::SimQuorlind::loopback_for("netscreen"),
                                  kNetworkScenario);
  startWith({toolOf(QUORLIN_CHAR, "ztkprt"), "-S", server.address()}, server.port());
  ASSERT_NO_FATAL_FAILURE(enterPrinter9());
  // Two ports: the tracked transport has no use for the last.
  EXPECT_EQ(session_->screen().find("3) Port 3"), std::string::npos) << session_->screen();
  ASSERT_NO_FATAL_FAILURE(choosePortTwoAndInstall());
  std::vector<std::string> asked;
  for (const auto &event : server.commands())
    if (event.number("cmd") == 1) asked.push_back(event.fields.at("hex"));
  EXPECT_EQ(asked, (std::vector<std::string>{"017f00000931", "017f00000932"}));
}

TEST_F(NetworkDeviceScreen, ThePrintOnlyClientAsksNetscout) {
  testsupport::NetscoutStandIn netscout(root_);
  netscout.answer(4);
  startWith({toolOf(QUORLIN_CHAR_PRINT_ONLY, "ztkprt")}, 9);
  // No server entries: the device tools come first.
  const std::string menu = session_->screen();
  EXPECT_NE(menu.find("1) Make a virtual device"), std::string::npos) << menu;
  for (const char *entry : {"printer settings", "firmware"})
    EXPECT_EQ(menu.find(entry), std::string::npos) << entry << " in\n" << menu;
  ASSERT_NO_FATAL_FAILURE(enterPrinter9());
  ASSERT_NO_FATAL_FAILURE(choosePortTwoAndInstall());
  const auto calls = netscout.calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].argv.size(), 7u);
  EXPECT_EQ(Argv(calls[0].argv.begin(), calls[0].argv.end() - 1),
            (Argv{"-i", "-x", "-c", "rc,public", "-h", "printer9"}));
  EXPECT_TRUE(fs::is_empty(root_.path("/tmp")));
}

TEST_F(NetworkDeviceScreen, PrintOnlyToolsThatNeedAServerEndAtStart) {
  for (const char *name : {"quorlin", "lsztkprt", "chztkprt"}) {
    SCOPED_TRACE(name);
    const auto result = testsupport::run({toolOf(QUORLIN_CHAR_PRINT_ONLY, name)}, "", envWith(9));
    EXPECT_EQ(result.status, 254) << result.err;
    EXPECT_EQ(result.err, "Server unknown!\n");
  }
}

}  // namespace
