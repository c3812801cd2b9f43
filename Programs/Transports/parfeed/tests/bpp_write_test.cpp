/*
 * Checks the wait schedule and the two writers without a printer or real delays. Each write test
 * resets the global fake_port, scripts the answers to the ready test and hands the writer one end
 * of a real pipe. The fake records the pauses asked for, and the pipe's other end shows which
 * bytes got through.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "Programs/Transports/parfeed/bpp_write.h"
#include "Programs/Transports/parfeed/tests/fake_port.h"
#include "tests/support/transport_testkit.h"

namespace {

using namespace std::chrono_literals;

struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2];
};

// The argument counts tries from 1. The pairs sit on both sides of each step: 4 and 5, 15 and 16,
// 31 and 32.
TEST(ReadyWait, Schedule) {
  const std::pair<unsigned, unsigned> table[] = {{1, 0},   {4, 0},   {5, 5},   {15, 5},
                                                 {16, 30}, {31, 30}, {32, 60}, {1000, 60}};
  for (auto [attempt, seconds] : table) EXPECT_EQ(ready_wait_seconds(attempt), seconds) << attempt;
}

TEST(BppWrite, WaitsUntilThePrinterIsReady) {
  fake_port = {};
  // Forty refusals and one ready answer make 41 tries. Tries 1 to 4 have no wait and leave no
  // entry, so 11 + 16 + 10 = 37 pauses are expected.
  fake_port.answers.assign(40, PortState::not_ready);
  fake_port.answers.push_back(PortState::ready);
  Pipe p;
  EXPECT_EQ(bpp_write(p.fds[1], "job", 3), 3);
  EXPECT_EQ(fake_port.asked, 41u);
  std::vector<unsigned> expected;
  expected.insert(expected.end(), 11, 5);   // before tries 5 to 15
  expected.insert(expected.end(), 16, 30);  // 16 to 31
  expected.insert(expected.end(), 10, 60);  // 32 to 41
  EXPECT_EQ(fake_port.pauses, expected);
  EXPECT_EQ(transport_test::read_bytes(p.fds[0], 3, 1s), "job");
}

TEST(BppWrite, ReadyAtOnceWritesWithoutPause) {
  fake_port = {};
  fake_port.answers = {PortState::ready};
  Pipe p;
  EXPECT_EQ(bpp_write(p.fds[1], "x", 1), 1);
  EXPECT_TRUE(fake_port.pauses.empty());
}

TEST(BppWrite, PortWithoutTheReadyTestFailsAtOnce) {
  fake_port = {};
  fake_port.answers = {PortState::not_ready, PortState::unsupported};
  fake_port.error = ENOTTY;
  Pipe p;
  // Cleared so that ENOTTY below can only come from this call.
  errno = 0;
  EXPECT_EQ(bpp_write(p.fds[1], "x", 1), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(transport_test::read_bytes(p.fds[0], 1, 50ms), "");
  // The script is used up by now, so the last answer, unsupported, repeats.
  EXPECT_FALSE(write_buf(p.fds[1], "x", 1));
}

TEST(WriteBuf, WholeBlockOnceReady) {
  fake_port = {};
  fake_port.answers = {PortState::not_ready, PortState::ready};
  Pipe p;
  // Nobody reads during the write, so the block has to fit into the pipe's buffer or the test
  // would hang.
  const std::string block(20000, 'b');
  EXPECT_TRUE(write_buf(p.fds[1], block.data(), block.size()));
  EXPECT_EQ(transport_test::read_bytes(p.fds[0], block.size(), 1s), block);
}

}  // namespace
