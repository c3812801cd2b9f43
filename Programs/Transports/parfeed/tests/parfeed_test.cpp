// parfeed as a process, with FIFOs, pseudo-terminals and regular files as
// parallel devices.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/transport_testkit.h"

namespace {

using namespace std::chrono_literals;
using transport_test::Child;
using transport_test::Pty;
using transport_test::read_bytes;

const std::string kProgram = testsupport::built_program("Programs/Transports/parfeed/parfeed");

// The usage text carries the full program path, since parfeed prints argv[0] as its name.
std::string usage_text() { return "\nUsage: " + kProgram + " -d device [-o] [-f file]\n\n"; }

// Several 32 KiB blocks and a short last one, every byte value.
std::string job_bytes(size_t size = 3 * 32768 + 1234) {
  std::string job(size, '\0');
  // i * 13 alone would repeat every 256 bytes; i / 512 shifts the pattern by one every 512 bytes,
  // so byte 0 is 0 and byte 512 is 1. At 99538 bytes the default job is shorter than the 131072
  // after which the pattern returns, so a lost or swapped block shows.
  for (size_t i = 0; i < size; ++i) job[i] = static_cast<char>((i * 13 + i / 512) & 0xff);
  return job;
}

// Each test gets its own root directory and, if it calls make_fifo, a read end that TearDown
// closes.
class Parfeed : public ::testing::Test {
 protected:
  void SetUp() override { transport_test::install_empty_catalogue(root); }
  std::vector<std::string> args(std::vector<std::string> options) const {
    options.insert(options.begin(), kProgram);
    return options;
  }
  // A FIFO standing for the port, with the test's read end open.
  std::string make_fifo() {
    std::string path = root.path("/tmp/bpp0");
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return before there is a writer. With a reader in place, the
    // child's open of the FIFO does not have to wait for one either.
    fifo_reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fifo_reader, 0);
    return path;
  }
  void TearDown() override {
    if (fifo_reader >= 0) close(fifo_reader);
  }

  testsupport::TempRoot root;
  // Stays -1 in tests without a FIFO, which tells TearDown that there is nothing to close.
  int fifo_reader = -1;
};

TEST_F(Parfeed, FifoGetsAJobOfSeveralBlocksUnchanged) {
  const std::string job = job_bytes();
  std::string device = make_fifo();
  Child child(args({"-d", device, "-q", "queue"}), root.write("/tmp/job", job));
  // One byte more than the job is asked for, so that surplus output would show as well.
  EXPECT_EQ(read_bytes(fifo_reader, job.size() + 1, 10s), job);
  EXPECT_EQ(child.wait(10s), 0);
  EXPECT_EQ(child.err(), "");
}

TEST_F(Parfeed, PtyGetsTheJobFromAFile) {
  Pty port;
  // Without raw mode the terminal would alter some bytes, such as line ends, and the job holds
  // every byte value.
  port.make_raw();
  const std::string job = job_bytes();
  Child child(args({"-f", root.write("/tmp/job", job), "-d", port.slave_path()}), "/dev/null");
  EXPECT_EQ(read_bytes(port.master(), job.size(), 10s), job);
  EXPECT_EQ(child.wait(10s), 0);
  EXPECT_EQ(child.err(), "");
}

TEST_F(Parfeed, RegularFileGetsTheJob) {
  const std::string job = job_bytes();
  std::string device = root.write("/tmp/lp0", "");
  testsupport::RunResult r = testsupport::run(args({"-d", device}), job);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(testsupport::TempRoot::read(device), job);
}

// A FIFO cannot answer the printer's ready test. With -o that is a write failure on the first
// block, and nothing may reach the reader.
TEST_F(Parfeed, ReadyTestOnADeviceWithoutOneFails) {
  std::string device = make_fifo();
  testsupport::RunResult r = testsupport::run(args({"-o", "-d", device}), "job");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, kProgram + ": write failed on device : " + device + "\n");
  EXPECT_EQ(read_bytes(fifo_reader, 1, 50ms), "");
}

TEST_F(Parfeed, RefusedCommandLines) {
  const std::string missing = root.path("/tmp/missing");
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err;
  } cases[] = {
      {{"-d", missing}, 255, kProgram + ": can't open " + missing + " \n"},
      {{"-d", "/dev/null", "-f", missing},
       255,
       "\n" + kProgram + ": file \"" + missing + "\" does not exist.\n" + usage_text()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    testsupport::RunResult r = testsupport::run(args(c.options));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // Kept out of the table because getopt prints its own message first; only the end of standard
  // error is compared.
  testsupport::RunResult r = testsupport::run(args({"-b", "9600", "-d", "/dev/null"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.ends_with(usage_text())) << r.err;
}

// Record locks belong to a process, so the one held here stops the child but would not stop
// another descriptor of the test itself.
TEST_F(Parfeed, WaitsForTheLockOnThePort) {
  std::string device = root.write("/tmp/lp0", "");
  int held = open(device.c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
  Child child(args({"-d", device}), root.write("/tmp/job", "the job"));
  EXPECT_TRUE(child.still_running_after(400ms));
  // Closing any descriptor of a file drops the process's record locks on it, so a read that opens
  // the device must come after the check that the child is waiting.
  EXPECT_EQ(testsupport::TempRoot::read(device), "");
  lock.l_type = F_UNLCK;
  ASSERT_EQ(fcntl(held, F_SETLK, &lock), 0);
  EXPECT_EQ(child.wait(10s), 0);
  EXPECT_EQ(testsupport::TempRoot::read(device), "the job");
  close(held);
}

TEST_F(Parfeed, TerminationWhileThePrinterStallsAbortsTheJob) {
  std::string device = make_fifo();
  // A job of 1 MiB is more than the FIFO holds by default, so the child blocks in the middle of
  // its writing.
  Child child(args({"-d", device}), root.write("/tmp/job", job_bytes(1 << 20)));
  // The first byte proves that the copy has begun, and main sets up abort handling before that, so
  // the signal cannot come too early.
  ASSERT_EQ(read_bytes(fifo_reader, 1, 10s).size(), 1u);
  ASSERT_TRUE(child.still_running_after(100ms));
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(10s), 255);
  EXPECT_EQ(child.err(), "\n\nReceived interrupt signal : TERM\n\nCleaning up ...done.\n\n");
}

}  // namespace
