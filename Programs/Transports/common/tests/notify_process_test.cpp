// The library's ways out of a transport, through a driver process.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>

#include "Programs/Transports/common/tests/notify_world.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using transport_test::Child;
using transport_test::NotifyWorld;
using transport_test::read_bytes;

const std::string kDriver =
    testsupport::built_program("Programs/Transports/common/tests/notify_driver");

// Puts the driver's path in front, so that the tests list only its arguments.
std::vector<std::string> driver(std::vector<std::string> args) {
  args.insert(args.begin(), kDriver);
  return args;
}

class NotifyProcess : public ::testing::Test {
 protected:
  NotifyWorld world;
};

// The driver prints the write bits, then the mail bits: "ilua" sets 1 + 2 + 4 + 8 = 15, and "la"
// after -m sets 8. Errors go to standard output, not to standard error, and end the process before
// the action runs.
TEST_F(NotifyProcess, DeliveryOptionErrorsEndWith255) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"-w", "ilua", "bits"}, 0, "15 0\n"},
      {{"-w", "iu", "-m", "la", "bits"}, 0, "1 8\n"},
      {{"-w", "iux", "bits"}, 255, "Extra characters at end of iux : x\n"},
      {{"-m", "x", "bits"}, 255, "Unknown Message type :x\nUse i or l.\n"},
      {{"-w", "i", "bits"}, 255, "No user type specified.\nUse u or a.\n"},
      {{"-m", "iz", "bits"}, 255, "Unknown user type: z\nUse u or a.\n"},
      {{"-w", "liuu", "bits"}, 255, "Extra characters at end of liuu : u\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    testsupport::RunResult r = testsupport::run(driver(c.args));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// The empty standard output proves that printer_timeout did not return, or "continued" would have
// been printed. With --return-resp the report appears on standard error.
TEST_F(NotifyProcess, LostConnectionIsReportedAndEndsTheJob) {
  testsupport::RunResult r = testsupport::run(
      driver({"--host", "printer-a", "--return-resp", "lost", std::to_string(ECONNRESET)}));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  const std::regex report(
      "Message from printer \\[ .+ \\] \\.\\.\\.\n"
      "Printer intervention required: printer-a\n"
      "Printer condition:             Connection to printer was lost.\n");
  EXPECT_TRUE(std::regex_match(r.err, report)) << r.err;
  // The administrator hears of it on the terminal even unasked: here the console.
  const std::string console = read_bytes(world.console.master(), 1 << 16, 300ms);
  // The console shows \r\n where standard error has a plain \n.
  EXPECT_NE(console.find("Connection to printer was lost.\r\n"), std::string::npos) << console;
}

TEST_F(NotifyProcess, LostConnectionErrors) {
  // These seven errors count as a lost connection. EPIPE below does not: printer_timeout returns 1
  // and nothing is reported.
  for (int error : {ENXIO, ENETDOWN, ENETRESET, ECONNABORTED, ECONNRESET, ESHUTDOWN, ETIMEDOUT}) {
    testsupport::RunResult r = testsupport::run(driver({"lost", std::to_string(error)}));
    EXPECT_EQ(r.status, 255) << error;
  }
  testsupport::RunResult other =
      testsupport::run(driver({"--return-resp", "lost", std::to_string(EPIPE)}));
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.out, "continued 1\n");
  EXPECT_EQ(other.err, "");
}

// The same ECONNRESET that ends a job with status 255 lets it continue once a device path is set.
TEST_F(NotifyProcess, DeviceModeGoesOnAfterALostConnection) {
  testsupport::RunResult r = testsupport::run(
      driver({"--device-path", world.root.path("/dev/lp9"), "lost", std::to_string(ECONNRESET)}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "continued 1\n");
}

TEST_F(NotifyProcess, SignalsEndTheTransportAndRemoveTheDeviceLink) {
  // Each signal with the exit status it must lead to: 0 for all but SIGPIPE, which counts as a
  // failure.
  const std::pair<int, int> table[] = {{SIGALRM, 0}, {SIGHUP, 0},  {SIGINT, 0},
                                       {SIGQUIT, 0}, {SIGTERM, 0}, {SIGTSTP, 0},
                                       {SIGUSR1, 0}, {SIGUSR2, 0}, {SIGPIPE, 255}};
  const std::string link = world.root.path("/dev/lp0");
  for (auto [number, status] : table) {
    SCOPED_TRACE(strsignal(number));
    // Made anew in each round, because the child before it has removed the link.
    std::filesystem::create_symlink("/dev/null", link);
    Child child(driver({"--device-path", link, "wait"}), "/dev/null");
    // "ready" shows that the handlers are in place.
    testsupport::wait_until([&] { return !child.out().empty(); }, 2s, 2ms);
    ASSERT_EQ(child.out(), "ready\n");
    // Sent only after "ready"; an earlier signal could meet its default action and leave the link
    // behind.
    kill(child.pid(), number);
    EXPECT_EQ(child.wait(10s), status);
    // symlink_status looks at the link itself and does not follow it to /dev/null.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  }
}

}  // namespace
