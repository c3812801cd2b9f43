// serialfeed as a process, with a pseudo-terminal as the serial line.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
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

const std::string kProgram =
    testsupport::built_program("Programs/Transports/serialfeed/serialfeed");

// Must agree with the program's message to the byte, since the refusal tests compare the whole of
// standard error.
std::string usage_text() {
  return "\nUsage: " + kProgram +
         " -d device -b baud_rate -c data_bits [-p parity] [-s protocol] [-f file]\n\n";
}

// Every byte value, several blocks long.
std::string job_bytes(size_t size) {
  std::string job(size, '\0');
  // i / 256 shifts the 256-byte cycle of i * 7 by one each time round: byte 0 is 0 and byte 256 is
  // 1. The pattern returns only after 65536 bytes, so lost or swapped blocks show in the shorter
  // jobs that are compared whole.
  for (size_t i = 0; i < size; ++i) job[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return job;
}

// Sets or drops a lock, depending on type. Start and length stay 0, which means the whole file. A
// failed ASSERT returns from this helper only, and the calling test runs on.
void hold_lock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
}

// Each test gets its own root directory and pseudo-terminal: the child opens the slave end as its
// serial line, and the test reads as the printer from the master end.
class Serialfeed : public ::testing::Test {
 protected:
  void SetUp() override { transport_test::install_empty_catalogue(root); }
  std::vector<std::string> args(std::vector<std::string> options) const {
    options.insert(options.begin(), kProgram);
    return options;
  }
  // Runs serialfeed with the job on standard input and reads the line.
  void deliver(const std::vector<std::string> &options, const std::string &job, int expected_status,
               const std::string &expected_err) {
    std::string input = root.write("/tmp/job", job);
    Child child(args(options), input);
    // The line is read before the child is waited for. A terminal buffers only a little, so with
    // the two steps swapped a job of 30000 bytes would block the child and the wait would run out.
    EXPECT_EQ(read_bytes(line.master(), job.size(), 10s), job);
    EXPECT_EQ(child.wait(10s), expected_status);
    EXPECT_EQ(child.err(), expected_err);
  }
  // Works after the child has ended because the test holds the slave end open itself, and the
  // modes belong to the terminal, not to the process that set them.
  termios line_modes() const {
    termios t{};
    tcgetattr(line.slave(), &t);
    return t;
  }

  testsupport::TempRoot root;
  Pty line;
};

TEST_F(Serialfeed, XonXoffLineGetsTheJobUnchanged) {
  deliver({"-d", line.slave_path(), "-b", "9600", "-c", "8", "-p", "none", "-s", "xon_xoff"},
          job_bytes(30000), 0, "");
  termios t = line_modes();
  // Compared as a whole word, since xon_xoff replaces all input flags and does not add to them.
  EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(t.c_oflag, 0u);
  EXPECT_EQ(t.c_lflag, 0u);
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
}

TEST_F(Serialfeed, DtrSetsHardwareFlowControlAndReadsTheJobFile) {
  const std::string job = job_bytes(9000);
  std::string file = root.write("/tmp/job.ps", job);
  // The job comes from -f while standard input is /dev/null, so bytes on the line can only have
  // come from the file.
  Child child(args({"-d", line.slave_path(), "-b", "38400", "-c", "7", "-p", "even", "-s", "dtr",
                    "-f", file}),
              "/dev/null");
  // The job arrives with all eight bits although -c 7 was asked for: a pseudo-terminal passes
  // whole bytes whatever the character size.
  EXPECT_EQ(read_bytes(line.master(), job.size(), 10s), job);
  EXPECT_EQ(child.wait(10s), 0);
  EXPECT_EQ(child.err(), "");
  termios t = line_modes();
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(cfgetospeed(&t), B38400);
}

// Without -p the status is still 0. The expected warning has no line end.
TEST_F(Serialfeed, WithoutParityTheJobGoesOutWithAWarning) {
  deliver({"-d", line.slave_path(), "-b", "1200", "-c", "8"}, "hello\n", 0,
          kProgram + ": unknown parity");
}

TEST_F(Serialfeed, RefusedCommandLines) {
  // A socket file exists but cannot be opened with open(), not even by root, so it gives a job
  // file that fails to open whoever runs the test.
  std::string socket_path = root.path("/tmp/sock");
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // copy() adds no terminator, so one byte is held back and the zeroed addr supplies it.
  socket_path.copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  const std::string missing = root.path("/tmp/missing");
  const std::string tty = line.slave_path();
  // The rows stop at different stages. Bad or missing values end in read_options, /dev/null opens
  // but is no terminal, and 56000 is refused only once the line is open. A directory given to -f
  // opens without error and fails at the first read of the copy.
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err;
  } cases[] = {
      {{"-d", tty, "-b", "56000", "-c", "8", "-p", "none"},
       255,
       kProgram + ": invalid baud rate: 56000\n"},
      {{"-d", tty, "-b", "9600", "-c", "6"},
       255,
       "\n" + kProgram + ": Data bits can be 7 or 8 only\n" + usage_text()},
      {{"-d", tty, "-b", "9600", "-c", "8", "-p", "mark"},
       255,
       "\n" + kProgram + ": Incorrect parity.\n" + usage_text()},
      {{"-d", tty, "-c", "8"},
       255,
       "\n" + kProgram + ": Missing \"baud rate\" argument.\n" + usage_text()},
      {{"-d", tty, "-b", "9600"},
       255,
       "\n" + kProgram + ": Missing \"data_bits\" argument.\n" + usage_text()},
      {{"-d", tty, "-b", "9600", "-c", "8", "-f", missing},
       255,
       "\n" + kProgram + ": file \"" + missing + "\" does not exist.\n" + usage_text()},
      {{"-d", tty, "-b", "9600", "-c", "8", "-f", socket_path},
       1,
       kProgram + ": can't open " + socket_path + " \n"},
      {{"-d", "/dev/null", "-b", "9600", "-c", "8", "-p", "none"},
       255,
       kProgram + ":  /dev/null is not a tty\n"},
      {{"-d", missing, "-b", "9600", "-c", "8", "-p", "none"},
       255,
       kProgram + ": can't open " + missing + " \n"},
      {{"-d", tty, "-b", "9600", "-c", "8", "-p", "none", "-f", root.path("/tmp")},
       255,
       kProgram + ": read failed on the job : Is a directory\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    testsupport::RunResult r = testsupport::run(args(c.options));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // Messages belong on standard error, so standard output must stay empty in every case.
    EXPECT_EQ(r.out, "");
  }
  close(sock);
}

TEST_F(Serialfeed, UnknownOptionEndsWithStatusOne) {
  // -b and -c are missing too, which would give 255, but the unknown option is met first and ends
  // the run with 1.
  testsupport::RunResult r = testsupport::run(args({"-x", "-d", line.slave_path()}));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.ends_with(usage_text())) << r.err;
}

TEST_F(Serialfeed, HungUpLineEndsTheJobAsFailed) {
  // 1 MiB is far more than the terminal buffers, so the child is still writing when the line goes
  // away.
  Child child(args({"-d", line.slave_path(), "-b", "9600", "-c", "8", "-p", "none"}),
              root.write("/tmp/job", job_bytes(1 << 20)));
  // Waiting for one byte makes sure that the hang-up falls into the copy and not into the opening
  // of the line.
  ASSERT_EQ(read_bytes(line.master(), 1, 10s).size(), 1u);
  line.close_master();
  EXPECT_EQ(child.wait(10s), 255);
  EXPECT_EQ(child.err(), kProgram + ": write failed on device : " + line.slave_path() + "\n");
}

TEST_F(Serialfeed, WaitsForTheLockOnTheLine) {
  // The lock belongs to the test process, so the child has to wait for it although both have the
  // same terminal open.
  hold_lock(line.slave(), F_WRLCK);
  const std::string job = job_bytes(5000);
  Child child(args({"-d", line.slave_path(), "-b", "9600", "-c", "8", "-p", "none"}),
              root.write("/tmp/job", job));
  // Nothing may reach the line while the lock is held; the next check rules out that the child had
  // simply ended.
  EXPECT_EQ(read_bytes(line.master(), 1, 400ms), "");
  EXPECT_TRUE(child.still_running_after(0ms));
  hold_lock(line.slave(), F_UNLCK);
  EXPECT_EQ(read_bytes(line.master(), job.size(), 10s), job);
  EXPECT_EQ(child.wait(10s), 0);
}

TEST_F(Serialfeed, SignalsAbortTheJobCleanly) {
  const std::pair<int, std::string> signals[] = {
      {SIGTERM, "TERM"}, {SIGHUP, "Hangup"}, {SIGINT, "CTRL+C"}, {SIGQUIT, "Quit"}};
  const std::string input = root.write("/tmp/job", job_bytes(1 << 20));
  for (const auto &[number, name] : signals) {
    SCOPED_TRACE(name);
    // Each aborted job leaves unread bytes behind, so a shared line would hand them to the next
    // round as its first byte.
    Pty fresh;
    Child child(args({"-d", fresh.slave_path(), "-b", "9600", "-c", "8", "-p", "none"}), input);
    // The first byte shows that the copy runs; nobody reads on, so it stalls.
    ASSERT_EQ(read_bytes(fresh.master(), 1, 10s).size(), 1u);
    // A child that had already ended could not show how it handles the signal.
    ASSERT_TRUE(child.still_running_after(100ms));
    kill(child.pid(), number);
    EXPECT_EQ(child.wait(10s), 255);
    EXPECT_EQ(child.err(),
              "\n\nReceived interrupt signal : " + name + "\n\nCleaning up ...done.\n\n");
  }
}

}  // namespace
