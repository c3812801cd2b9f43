// ztkprt on a real terminal (a private tmux server) and in line mode, in a
// re-rooted installation without a server: the menu screen, help, the line
// input's keys and bell, window-size changes, the exit key, a start-up error,
// SIGTERM and an unprivileged user's menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TmuxSession;

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The modes `stty -a` shows after the program: echo and canonical input on.
bool terminalRestored(const std::string &screen) {
  return screen.find(" icanon ") != std::string::npos &&
         screen.find(" echo ") != std::string::npos && screen.find("-icanon") == std::string::npos;
}

class ZtkprtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    install(FORM_TREE);
    session_ = std::make_unique<TmuxSession>(root_.dir());
  }

  // The installation: the form tree given, the catalogue, the help file and
  // the printer type and status definitions; ztkprt a link to the client.
  void install(const char *tree) {
    const std::string etc = root_.path("/usr/quorlin/etc");
    fs::create_directories(etc + "/catalogs/C");
    fs::create_directories(etc + "/pixmap");
    fs::copy_file(tree, etc + "/ldd.b", fs::copy_options::overwrite_existing);
    fs::copy_file(CATALOGUE, etc + "/catalogs/C/Quorlin.cat", fs::copy_options::overwrite_existing);
    fs::copy_file(HELP_FILE, etc + "/catalogs/C/quorlin.help",
                  fs::copy_options::overwrite_existing);
    for (const char *name : {"printers.def", "status.def"})
      fs::copy_file(std::string(PIXMAP_DIR) + "/" + name, etc + "/pixmap/" + name,
                    fs::copy_options::overwrite_existing);
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    if (!fs::is_symlink(tool())) fs::create_symlink(QUORLIN_CHAR, tool());
  }

  // Installed where the privilege check looks for the tool's program file.
  std::string tool() const { return root_.path("/usr/quorlin/bin/ztkprt"); }
  std::vector<std::string> env() const {
    return {"QUORLIN_TEST_ROOT=" + root_.dir(), "LANG=C", "QUORLIN_TEST_QN_PORT=9"};
  }

  void startZtkprt(std::vector<std::string> prefix = {}) {
    prefix.push_back(tool());
    prefix.push_back("-NS");
    ASSERT_TRUE(session_->start(prefix, env()));
    ASSERT_TRUE(session_->waitForScreen("Choice: ")) << session_->screen();
  }

  void exitWith(int expected) {
    int status = -1;
    ASSERT_TRUE(session_->waitForExit(&status)) << session_->screen();
    EXPECT_EQ(status, expected);
  }

  testsupport::TempRoot root_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ZtkprtScreen, TheMenuScreen) {
  startZtkprt();
  EXPECT_EQ(session_->screen(), readFile(GOLDEN "/ztkprt_menu_80x24.screen"));
  session_->keys({"e", "Enter"});
  exitWith(0);
  EXPECT_TRUE(terminalRestored(session_->screen())) << session_->screen();
}

TEST_F(ZtkprtScreen, HelpAndBack) {
  startZtkprt();
  session_->keys({"?", "Enter"});
  ASSERT_TRUE(session_->waitForScreen("without the management server")) << session_->screen();
  EXPECT_NE(session_->screen().find("[o] OK, [r] Redraw Screen, [e] Exit"), std::string::npos);
  session_->keys({"o", "Enter"});
  ASSERT_TRUE(session_->waitForScreen("Remove a virtual queue")) << session_->screen();
  EXPECT_TRUE(session_->waitForScreen("[?] Help, [e] Exit"));
}

TEST_F(ZtkprtScreen, TheLineInputErasesAndRingsOnARefusedKey) {
  startZtkprt();
  session_->keys({"1", "2", "BSpace", "3"});
  ASSERT_TRUE(session_->waitForScreen("Choice: 13")) << session_->screen();
  const std::size_t before = session_->rawLog().size();
  session_->keys({"x"});
  EXPECT_TRUE(session_->waitForRaw("\a", before)) << session_->rawLog().substr(before);
  // 13 is no number of the menu: a bell, and the menu again.
  const std::size_t entered = session_->rawLog().size();
  session_->keys({"Enter"});
  EXPECT_TRUE(session_->waitForRaw("\a", entered));
  EXPECT_TRUE(session_->waitForRaw("Choice: 13", entered));
}

TEST_F(ZtkprtScreen, ATooSmallWindowWaitsForALargeOne) {
  startZtkprt();
  session_->resize(79, 24);
  ASSERT_TRUE(session_->waitForScreen("Screen Size Error, the screen must be 80X24 or larger"))
      << session_->screen();
  const std::size_t small = session_->rawLog().size();
  session_->resize(80, 24);
  ASSERT_TRUE(session_->waitForRaw("Choice: ", small));
  ASSERT_TRUE(session_->waitForScreen("Remove a virtual queue"));
  // The first key after the redraw is the answer's.
  session_->keys({"e", "Enter"});
  exitWith(0);
}

TEST_F(ZtkprtScreen, AStartUpErrorWaitsForAKeyFirst) {
  root_.write("/usr/quorlin/etc/pixmap/printers.def", "not a definition file\n");
  ASSERT_TRUE(session_->start({tool(), "-NS"}, env()));
  ASSERT_TRUE(session_->waitForScreen("-- Press Any Key To Continue --")) << session_->screen();
  EXPECT_EQ(session_->screen().find("Choice: "), std::string::npos);
  session_->keys({"Space"});
  EXPECT_TRUE(session_->waitForScreen("Choice: ")) << session_->screen();
}

TEST_F(ZtkprtScreen, SigtermEndsWithItsTextAndStatusAndARestoredTerminal) {
  startZtkprt();
  const int pid = session_->programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  exitWith(15);
  const std::string screen = session_->screen();
  EXPECT_NE(screen.find("ztkprt has exited due to a signal 15 being received."), std::string::npos)
      << screen;
  EXPECT_TRUE(terminalRestored(screen)) << screen;
}

TEST_F(ZtkprtScreen, AnUnprivilegedUserSeesPrivilegedItemsWithoutNumbers) {
  install(SMALL_TREE);
  chmod(root_.dir().c_str(), 0755);
  startZtkprt({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  const std::string screen = session_->screen();
  EXPECT_NE(screen.find("  1) Tool"), std::string::npos) << screen;
  EXPECT_NE(screen.find("     Admin"), std::string::npos) << screen;
  const std::size_t before = session_->rawLog().size();
  session_->keys({"2", "Enter"});  // a number the menu does not show
  EXPECT_TRUE(session_->waitForRaw("\a", before)) << session_->rawLog().substr(before);
  session_->keys({"BSpace", "e", "Enter"});
  exitWith(0);
}

TEST_F(ZtkprtScreen, LineModeTranscript) {
  auto result = testsupport::run({tool(), "-NS"}, "?\no\n3\ne\n", env());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, readFile(GOLDEN "/ztkprt_line_mode.transcript"));
}

}  // namespace
