// The print-server type learnt from netscout's answer mode, with the
// stand-in netscout in a private root: how it is run, what its answer file
// may hold, and that neither the file nor its directory nor the child
// outlives the question.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Programs/quorlin/core/netscout_answer.h"
#include "tests/support/fake_qn_clock.h"
#include "tests/support/netscout_standin.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::NetscoutStandIn;

// root_ is declared before netscout_, which is built on it. The temporary directory is made here
// because each test looks into it afterwards, and it has to be there even when netscout never ran.
class NetscoutAnswer : public ::testing::Test {
 protected:
  NetscoutAnswer() { fs::create_directories(root_.path("/tmp")); }

  int ask() { return askNetscoutForType("printer9", "r", "w"); }
  // Nothing is left in the temporary directory, and no child.
  void expectNothingLeft() {
    // Covers both the answer file and its private directory, as the directory would be an entry of
    // its own here.
    EXPECT_TRUE(fs::is_empty(root_.path("/tmp")));
    // waitpid() gives 0 for a child still running and its process number for one not yet
    // collected. Only -1 with ECHILD means that there is none, and errno is cleared so that an old
    // value cannot pass for it.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  testsupport::TempRoot root_;
  NetscoutStandIn netscout_{root_};
};

TEST_F(NetscoutAnswer, RunsTheAnswerModeWithAFileInAPrivateDirectory) {
  netscout_.answer(3);
  EXPECT_EQ(ask(), 3);
  const std::vector<NetscoutStandIn::Call> calls = netscout_.calls();
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<std::string> &argv = calls[0].argv;
  ASSERT_EQ(argv.size(), 7u);
  // The last argument is the answer file, whose name is not known beforehand, so it is left out
  // here and checked by its parts below.
  EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.end() - 1),
            (std::vector<std::string>{"-i", "-x", "-c", "r,w", "-h", "printer9"}));
  const fs::path file = argv.back();
  // The file lies two levels down: a directory whose name starts with "netscout", and the file
  // inside it.
  EXPECT_EQ(file.parent_path().parent_path(), fs::path(root_.path("/tmp")));
  EXPECT_EQ(file.parent_path().filename().string().rfind("netscout", 0), 0u) << file;
  EXPECT_EQ(calls[0].directoryMode, 0700u);
  expectNothingLeft();
}

TEST_F(NetscoutAnswer, OnlyOneDecimalNumberIsAType) {
  struct Case {
    const char *label;
    std::function<void(const NetscoutStandIn &)> behave;
    int type;
  };
  // Anything but digits with at most one line end counts as no type, which is 0. A number at the
  // start is not enough: "3 printers" gives 0, not 3.
  const Case cases[] = {
      {"a type and its line end", [](auto &n) { n.write("22\n"); }, 22},
      {"a type without a line end", [](auto &n) { n.write("7"); }, 7},
      {"nothing answered", [](auto &n) { n.answerNothing(); }, 0},
      {"words after the number", [](auto &n) { n.write("3 printers\n"); }, 0},
      {"no number", [](auto &n) { n.write("abc\n"); }, 0},
      {"a sign", [](auto &n) { n.write("-1\n"); }, 0},
      {"two lines", [](auto &n) { n.write("3\n4\n"); }, 0},
      {"more digits than a type has", [](auto &n) { n.write("12345678901\n"); }, 0},
      {"no compiled MIB file", [](auto &n) { n.fail(); }, 0},
      {"no netscout to run", [](auto &n) { n.remove(); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    c.behave(netscout_);
    EXPECT_EQ(ask(), c.type);
    expectNothingLeft();
  }
}

TEST_F(NetscoutAnswer, ANetscoutThatCannotRunIsReported) {
  netscout_.remove();
  // The capture works on the file descriptor, so it catches the message even when a child process
  // writes it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ask(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cann't exec netscout\n");
}

TEST_F(NetscoutAnswer, ANetscoutThatDoesNotEndIsKilledAtTheBound) {
  netscout_.hang();
  // The bound is measured on this clock, which has to be in place before the question starts. The
  // final check also shows that the killed child was collected.
  testsupport::FakeClock clock;
  const time_t start = clock.now();
  EXPECT_EQ(ask(), 0);
  EXPECT_GE(clock.now() - start, 15);
  expectNothingLeft();
}

}  // namespace
