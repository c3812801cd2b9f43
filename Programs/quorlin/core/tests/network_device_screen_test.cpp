// Network devices made by the built clients on a real terminal (a private
// tmux server), as root in a re-rooted installation: ztkprt against the
// simulated management server, and the print-only client with the stand-in
// netscout; the print-only menu without server entries, and the print-only
// tools that only a server could serve.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/netscout_standin.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRoot;
using testsupport::TmuxSession;
using Argv = std::vector<std::string>;

// printer9 is a print server with two ports the server knows (data only:
// nothing is sent to it).
constexpr const char *kScenario = R"({"printers": [
  {"address": [1, "127.0.0.9", "1"], "name": "printer9", "adapter_type": 3},
  {"address": [1, "127.0.0.9", "2"], "name": "printer9", "adapter_type": 3}]})";

class NetworkDeviceScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string etc = root_.path("/usr/quorlin/etc");
    for (const char *dir : {"/catalogs/C", "/pixmap", "/ddd/bin"})
      fs::create_directories(etc + dir);
    fs::create_directories(root_.path("/usr/spool"));
    fs::create_directories(root_.path("/tmp"));
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    const auto copy = [](const std::string &from, const std::string &to) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    };
    copy(FORM_TREE, etc + "/ldd.b");
    copy(CATALOGUE, etc + "/catalogs/C/Quorlin.cat");
    copy(HELP_FILE, etc + "/catalogs/C/quorlin.help");
    copy(DEVICE_DATABASE, etc + "/ddd/bin/solaris_2.b");
    for (const char *name : {"printers.def", "status.def"})
      copy(std::string(PIXMAP_DIR) + "/" + name, etc + "/pixmap/" + name);
    root_.write("/hosts", "127.0.0.9 printer9\n");
    session_ = std::make_unique<TmuxSession>(root_.dir());
  }

  // The tool's link to client, where the privilege check looks for it.
  std::string tool(const std::string &client, const std::string &name) const {
    const std::string link = root_.path("/usr/quorlin/bin/" + name);
    if (!fs::is_symlink(link)) fs::create_symlink(client, link);
    return link;
  }
  Argv env(unsigned short port) const {
    return {"QUORLIN_TEST_ROOT=" + root_.dir(), "QUORLIN_TEST_HOSTS=" + root_.path("/hosts"),
            "LANG=C", "QUORLIN_TEST_QN_PORT=" + std::to_string(port)};
  }

  void start(const Argv &command, unsigned short port) {
    ASSERT_TRUE(session_->start(command, env(port)));
    ASSERT_TRUE(session_->waitForScreen("Choice: ")) << session_->screen();
  }

  // Types an answer and waits for text on the screen.
  ::testing::AssertionResult answer(const std::string &typed, const std::string &text) {
    if (session_->answer(typed, text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after \"" << typed << "\" no \"" << text << "\" in:\n"
                                         << session_->screen();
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
    const std::string file = TempRoot::read(root_.path("/usr/spool/quorlin/vir_devices/n1"));
    for (const char *line : {"transport_type=network_ejn\n", "network_host=printer9\n",
                             "harrok_ports=2\n", "read_net_host_comm=public\n"})
      EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
  }

  TempRoot root_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(NetworkDeviceScreen, ZtkprtLearnsThePortsFromTheServer) {
  testsupport::SimQuorlind server(root_.dir(), testsupport::SimQuorlind::loopback_for("netscreen"),
                                  kScenario);
  start({tool(QUORLIN_CHAR, "ztkprt"), "-S", server.address()}, server.port());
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
  start({tool(QUORLIN_CHAR_PRINT_ONLY, "ztkprt")}, 9);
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
    const auto result = testsupport::run({tool(QUORLIN_CHAR_PRINT_ONLY, name)}, "", env(9));
    EXPECT_EQ(result.status, 254) << result.err;
    EXPECT_EQ(result.err, "Server unknown!\n");
  }
}

}  // namespace
