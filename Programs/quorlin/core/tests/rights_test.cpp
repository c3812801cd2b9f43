// Raised rights, as an installation gives them: the test build of the client
// set-user-id root in a temporary tree, run as another user. What the user
// names is used with the user's own rights. Needs root; skipped otherwise.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/in_child.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kUser = "4321";

class RaisedRights : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    chmod(root_.dir().c_str(), 0755);
    fs::create_directories(root_.path("/usr/quorlin/etc"));
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"));
    root_.write("/usr/quorlin/etc/pixmap/printers.def", "{\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", "{\n}\n");
    client_ = root_.path("/usr/quorlin/bin/quorlin_char");
    fs::create_directories(root_.path("/usr/quorlin/bin"));
    fs::copy_file(QUORLIN_CHAR, client_);
    ASSERT_EQ(chown(client_.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(client_.c_str(), 04755), 0);
    fs::create_symlink("quorlin_char", root_.path("/usr/quorlin/bin/lsztkque"));
    fs::create_directories(root_.path("/secret"));
    chmod(root_.path("/secret").c_str(), 0700);
  }

  // The command line that runs the tool as the other user. A set-user-id
  // process may not be traced, so the leak check at its end cannot run.
  std::vector<std::string> asUser(const std::vector<std::string> &args) const {
    std::vector<std::string> argv = {"/usr/bin/setpriv", std::string("--reuid=") + kUser,
                                     std::string("--regid=") + kUser, "--clear-groups",
                                     root_.path("/usr/quorlin/bin/lsztkque")};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  const std::vector<std::string> env_ = {"ASAN_OPTIONS=detect_leaks=0", "QUORLIN_TEST_QN_PORT=9"};

  testsupport::TempRoot root_;
  std::string client_;
};

TEST_F(RaisedRights, ATraceFileIsOpenedWithTheUsersRights) {
  const std::string trace = root_.path("/secret/trace");
  auto result = testsupport::run(asUser({"-NS", "-debug", trace}), "", env_);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(trace));
}

// Whether the process has a socket open: the registration has begun.
bool hasSocket(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto &entry : fs::directory_iterator(dir, error)) {
    std::error_code ignored;
    if (fs::read_symlink(entry.path(), ignored).string().rfind("socket:", 0) == 0) return true;
  }
  return false;
}

std::string statusLine(pid_t pid, const std::string &key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return line;
  return "";
}

TEST_F(RaisedRights, TheRegistrationWaitRunsAsTheUser) {
  const std::vector<std::string> argv = asUser({"-S", "localhost"});
  testsupport::Child child([&]() -> int { testsupport::exec_child(argv, env_); });
  ASSERT_TRUE(
      testsupport::wait_until([&] { return hasSocket(child.pid()); }, std::chrono::seconds(20)));
  // Real, effective, saved and file-system ids: the saved id still holds
  // the program file's owner for the privilege decision.
  EXPECT_EQ(statusLine(child.pid(), "Uid:"), "Uid:\t4321\t4321\t0\t4321");
  EXPECT_EQ(statusLine(child.pid(), "Gid:"), "Gid:\t4321\t4321\t4321\t4321");
}

}  // namespace
