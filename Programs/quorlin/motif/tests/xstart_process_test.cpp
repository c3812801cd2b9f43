// The built Motif client run through its tool names in temporary trees: a
// command-line run never touches X, a window run starts the toolkit (and
// ends with its error where no server is); and, as an installation gives
// it raised rights, the X start-up reads the user's files with the user's
// own rights.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/installed_client.h"
#include "tests/support/in_child.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_blackbox.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;

// A display no server of these tests takes: theirs are numbered from 0 up.
constexpr const char *kNoServer = "DISPLAY=:4999";
constexpr const char *kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

class InstalledClient : public ::testing::Test {
 protected:
  void SetUp() override { xstart::installClientTree(root_); }

  // Runs program (the Motif client or quorlin_char) under name.
  testsupport::RunResult run(const std::string &program, const std::string &name,
                             std::vector<std::string> args, std::vector<std::string> env) {
    const std::string folder = root_.path("/links/" + fs::path(program).filename().string());
    fs::create_directories(folder);
    const std::string link = folder + "/" + name;
    if (!fs::is_symlink(link)) fs::create_symlink(program, link);
    args.insert(args.begin(), link);
    env.push_back("LANG=C");
    env.push_back("QUORLIN_TEST_QN_PORT=9");
    return testsupport::run(args, "", env);
  }

  testsupport::TempRoot root_;
};

struct ToolRun {
  const char *name;
  std::vector<std::string> args;
};

TEST_F(InstalledClient, ACommandLineRunNeedsNoX) {
  // With a display named that nothing serves, a command-line run does what
  // the client without X does.
  const ToolRun runs[] = {
      {"lsztkprt", {"-NS"}},
      {"lsztkprt", {"-NS", "-D", "-q"}},
      {"xlsztkprt", {"-NS", "-q"}},
      {"lsztkque", {"-NS", "-c", "-q", "q1"}},
      {"mkztkque", {"-NS", "-c", "-q", "q1"}},
      {"rmztkdev", {"-NS", "-d", "dev1"}},
      {"chztkprt", {"-NS", "-c"}},
  };
  for (const ToolRun &r : runs) {
    const auto motif = run(QUORLIN, r.name, r.args, {kNoServer});
    const auto character = run(QUORLIN_CHAR, r.name, r.args, {kNoServer});
    EXPECT_EQ(motif.err.find("Can't open display"), std::string::npos) << r.name << motif.err;
    EXPECT_EQ(motif.status, character.status) << r.name;
    EXPECT_EQ(motif.out, character.out) << r.name;
    EXPECT_EQ(motif.err, character.err) << r.name;
  }
}

TEST_F(InstalledClient, AWindowRunWithoutAServerEndsWithTheToolkitsError) {
  struct Case {
    ToolRun run;
    const char *error;
  } cases[] = {
      {{"chztkdev", {"-NS", "-d", "dev1"}}, "Error: Can't open display: :4999\n"},
      {{"xchztkdev", {"-NS"}}, "Error: Can't open display: :4999\n"},
      {{"lsztkprt", {"-NS", "-D"}}, "Error: Can't open display: :4999\n"},
      {{"lsztkdev", {"-NS", "-c"}}, "Error: Can't open display: :4999\n"},
      // "-display" in full reaches the toolkit and names its display.
      {{"chztkdev", {"-NS", "-display", ":4998"}}, "Error: Can't open display: :4998\n"},
  };
  for (const Case &c : cases) {
    const auto result = run(QUORLIN, c.run.name, c.run.args, {kNoServer});
    EXPECT_EQ(result.status, 1) << c.run.name;
    EXPECT_TRUE(result.err.ends_with(c.error)) << c.run.name << "\n" << result.err;
  }
}

TEST_F(InstalledClient, WithoutDashCTheQueueAndDeviceMakersStop) {
  const ToolRun runs[] = {
      {"mkztkque", {"-NS", "-q", "q1"}},
      {"mkztkdev", {"-NS", "-d", "x"}},
      {"xmkztkdev", {"-NS", "-dev"}},
  };
  for (const ToolRun &r : runs) {
    const auto result = run(QUORLIN, r.name, r.args, {kNoServer});
    EXPECT_EQ(result.status, 1) << r.name;
    EXPECT_TRUE(result.err.ends_with("ERROR:  Flag -c not present. \n")) << r.name << result.err;
    EXPECT_EQ(result.err.find("Can't open display"), std::string::npos) << r.name;
  }
}

TEST_F(InstalledClient, AWindowRunStartsTheToolkitOnTheServer) {
  testsupport::XServer server;
  // The device chztkdev opens on.
  root_.write("/usr/spool/quorlin/vir_devices/dev1",
              "device_name=dev1\ntransport_type=parallel\nparallel_device=/dev/bpp0\n");
  const ToolRun runs[] = {
      {"chztkdev", {"-NS", "-d", "dev1"}},
      {"mkbootp", {"-NS", "-g", "10.0.0.1", "-t", "x", "-i"}},
      {"lsztkprt", {"-NS", "-D"}},
  };
  for (const ToolRun &r : runs) {
    // The window stays up until the window manager closes it.
    const std::string link = root_.path("/links/" + std::string(r.name));
    if (!fs::is_symlink(link)) fs::create_symlink(QUORLIN, link);
    std::vector<std::string> args = r.args;
    args.insert(args.begin(), link);
    const std::vector<std::string> env = {server.display_env(), "LANG=C", "QUORLIN_TEST_QN_PORT=9"};
    testsupport::Child child([&]() -> int { testsupport::exec_child(args, env); });
    const auto shells = testsupport::find_windows(server.display(), "shellWindow", 60000,
                                                  testsupport::WindowKey::Instance);
    ASSERT_EQ(shells.size(), 1u) << r.name;
    testsupport::send_wm_delete(server.display(), shells[0]);
    const auto result = child.finish(30000);
    EXPECT_EQ(result.status, 0) << r.name << result.err;
    EXPECT_EQ(result.err.find("Error"), std::string::npos) << r.name << result.err;
    EXPECT_EQ(result.err.find("Can't read the resources file"), std::string::npos) << r.name;
  }
}

// The test build set-user-id root in the tree, run as another user with a
// private X server and the simulated management server, which answers the
// registration late so that the splash stays up to be looked at.
class RaisedRights : public InstalledClient {
 protected:
  static constexpr const char *kUser = "4321";

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    InstalledClient::SetUp();
    chmod(root_.dir().c_str(), 0755);
    const std::string client = root_.path("/usr/quorlin/bin/quorlin");
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    fs::copy_file(QUORLIN, client);
    ASSERT_EQ(chown(client.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(client.c_str(), 04755), 0);
    fs::create_symlink("quorlin", root_.path("/usr/quorlin/bin/lsztkque"));
    root_.write("/usr/quorlin/etc/pixmap/icons/splash_screen.xpm",
                "/* XPM */\nstatic char *s[] = {\n\"4 2 1 1\",\n\". c #203040\",\n\"....\",\n"
                "\"....\"\n};\n");
  }

  // The set-uid lsztkque run as the user, with the file named by XENVIRONMENT
  // among its X resources, on server and against sim.
  testsupport::Child raisedRun(const testsupport::XServer &server,
                               const testsupport::SimQuorlind &sim,
                               const std::string &environmentFile) {
    const std::vector<std::string> argv = {"/usr/bin/setpriv",
                                           std::string("--reuid=") + kUser,
                                           std::string("--regid=") + kUser,
                                           "--clear-groups",
                                           root_.path("/usr/quorlin/bin/lsztkque"),
                                           "-S",
                                           sim.address()};
    const std::vector<std::string> env = {kNoLeakCheck, "LANG=C", server.display_env(),
                                          "XENVIRONMENT=" + environmentFile,
                                          "QUORLIN_TEST_QN_PORT=" + std::to_string(sim.port())};
    return testsupport::Child([=]() -> int { testsupport::exec_child(argv, env); });
  }

  // The title of the splash of a window run whose X resources include the
  // file named by XENVIRONMENT.
  std::string splashTitle(const std::string &environmentFile) {
    testsupport::XServer server;
    testsupport::SimQuorlind sim(root_.dir(), testsupport::SimQuorlind::loopback_for("xstart"),
                                 R"({"answer_delay": 120})");
    testsupport::Child child = raisedRun(server, sim, environmentFile);
    // The splash is the shell named "Quorlin"; its title is what the
    // resources made it. It stands until the server answers, which it does
    // long after the search may give up on a loaded machine.
    const auto splash = testsupport::find_windows(server.display(), "Quorlin", 60000,
                                                  testsupport::WindowKey::Instance);
    std::string title = "(no splash)";
    if (splash.size() == 1) title = testsupport::window_name(server.display(), splash[0]);
    child.finish(0);
    return title;
  }
};

TEST_F(RaisedRights, AnEnvironmentFileOnlyRootCanReadContributesNothing) {
  const std::string readable = root_.write("/home/user/resources", "Quorlin.Quorlin.title: Seen\n");
  const std::string secret = root_.write("/secret/resources", "Quorlin.Quorlin.title: Secret\n");
  chmod(root_.path("/secret").c_str(), 0700);
  EXPECT_EQ(splashTitle(readable), "Seen");
  EXPECT_EQ(splashTitle(secret), "Quorlin");
}

// A member of the group that owns the tool file runs the tool privileged, as
// root. The user's own resources may name files (pictures, here a fifo in a
// folder only root can enter) for the widgets made after that; none is opened
// with those rights.
TEST_F(RaisedRights, APrivilegedRunOpensNoFileTheUsersResourcesName) {
  const std::string client = root_.path("/usr/quorlin/bin/quorlin");
  const gid_t userGroup = static_cast<gid_t>(std::stoul(kUser));
  ASSERT_EQ(chown(client.c_str(), 0, userGroup), 0);
  ASSERT_EQ(chmod(client.c_str(), 04755), 0);
  fs::create_directories(root_.path("/secret"));
  chmod(root_.path("/secret").c_str(), 0700);
  const testsupport::PlantedFifo picture(root_.path("/secret/picture.xpm"));
  const std::string resources = root_.write(
      "/home/user/resources", "Quorlin*formPane.backgroundPixmap: " + picture.path() + "\n");
  testsupport::XServer server;
  testsupport::SimQuorlind sim(root_.dir(), testsupport::SimQuorlind::loopback_for("xstart"));
  testsupport::Child child = raisedRun(server, sim, resources);
  const auto shells = testsupport::find_windows(server.display(), "shellWindow", 60000,
                                                testsupport::WindowKey::Instance);
  EXPECT_EQ(shells.size(), 1u);
  EXPECT_FALSE(picture.opened());
  child.finish(0);
}

}  // namespace
