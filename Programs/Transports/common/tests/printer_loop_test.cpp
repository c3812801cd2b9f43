// The network transports' loop with socket pairs for printer connections and
// a pipe for the job, driven from the test's own thread.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/port_header.h"
#include "Programs/Transports/common/printer_loop.h"
#include "Programs/Transports/common/tests/notify_world.h"
#include "tests/support/transport_testkit.h"
#include "tests/support/unique_fd.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using testsupport::UniqueFd;
using testsupport::wait_until;
using transport_test::read_bytes;

// Thrown by the end_of_input hook to get out of PrinterLoop::run, and caught in start's thread.
struct JobEnded {};

// The printer side of every connection the loop opens, in order.
class Connections {
 public:
  // Runs on the loop's thread while the test waits in printer(), hence the mutex. The loop gets
  // pair[0], the test reads from pair[1].
  int open() {
    int pair[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // With small buffers a block of 65536 bytes cannot pass at once, so part of it is still unsent
    // when a test ends the connection.
    int small = 4096;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // A write to a full socket then returns at once instead of blocking the loop's thread.
    fcntl(pair[0], F_SETFL, O_NONBLOCK);
    std::lock_guard<std::mutex> hold(mutex_);
    printers_.emplace_back(pair[1]);
    changed_.notify_all();
    return pair[0];
  }
  // The printer side of connection n (from 0), once it is open; the
  // connections keep it until the test ends.
  int printer(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    // The condition is tested before sleeping, so a connection opened earlier is returned at once;
    // after 10 s without one the caller gets -1.
    changed_.wait_for(hold, 10s, [&] { return printers_.size() > n; });
    return printers_.size() > n ? printers_[n].get() : -1;
  }
  size_t count() {
    std::lock_guard<std::mutex> hold(mutex_);
    return printers_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<UniqueFd> printers_;
};

std::string read_to_end(int fd) {
  std::string all;
  for (std::string part; !(part = read_bytes(fd, 1 << 20, 5s)).empty();) all += part;
  return all;
}

class Loop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are shared by the whole process, so each case starts by clearing what the one
    // before it left.
    notify_settings() = {};
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    job_read.reset(ends[0]);
    job_write.reset(ends[1]);
    hooks.open_printer = [this] { return connections.open(); };
    // The connections are closed before the throw, so that a test in read_to_end sees the end of
    // the stream.
    hooks.end_of_input = [](PrinterLoop &loop) {
      loop.close_connections();
      throw JobEnded{};
    };
  }
  void TearDown() override {
    // A case that returns at a failed ASSERT has not joined its thread, and destroying a joinable
    // std::thread ends the process.
    if (runner.joinable()) runner.join();
  }
  // The loop on its own thread, until the job ends; interventions would come
  // from 127.0.0.1 port 1, where nothing listens.
  void start() {
    // Cases must change the hooks before start, because the new thread builds its loop from them.
    runner = std::thread([this] {
      PrinterLoop loop(hooks, job_read.get(), "127.0.0.1", 1);
      try {
        loop.run();
      } catch (const JobEnded &) {
      }
    });
  }
  void feed(const std::string &bytes) {
    // The pipe is a blocking one, so a single write takes all the bytes, waiting for the loop to
    // read if the pipe is full.
    ASSERT_EQ(write(job_write.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // Closes the write end, which the loop reads as end of file once the pipe is empty.
  void end_job() { job_write.reset(); }

  // Reports of the loop go to this world's console, never a real one.
  transport_test::NotifyWorld world;
  UniqueFd job_read;
  UniqueFd job_write;
  PrinterLoop::Hooks hooks;
  Connections connections;
  std::thread runner;
};

TEST_F(Loop, BytesPendingAtALostConnectionGoFirstOnTheNextOne) {
  const std::string block(65536, 'b');
  start();
  feed(block);
  int first = connections.printer(0);
  ASSERT_GE(first, 0);
  const std::string got_first = read_bytes(first, 1000, 5s);
  ASSERT_EQ(got_first.size(), 1000u);
  shutdown(first, SHUT_WR);  // the printer ends the connection with most of the block unsent
  int second = connections.printer(1);
  ASSERT_GE(second, 0) << "the printer is opened again without waiting for more input";
  // Fed only after the second connection is open, so these four bytes mark where the resent ones
  // must stop.
  feed("TAIL");
  end_job();
  const std::string got_second = read_to_end(second);
  runner.join();
  ASSERT_GT(got_second.size(), 4u) << "the pending bytes were sent again";
  ASSERT_TRUE(got_second.ends_with("TAIL"));
  // If 40004 bytes arrived, 40000 were resent and the comparison starts at offset 25536 of the
  // block.
  const size_t resent = got_second.size() - 4;
  EXPECT_EQ(got_second.substr(0, resent), block.substr(block.size() - resent));
}

// Packets of 100 bytes: "<", 98 job bytes, ">".
void frame_hundreds(std::string &out, const char *bytes, size_t count) {
  // Only the last packet can be short: 200 job bytes give two packets of 100 and one of 6, which
  // holds the remaining 4.
  for (size_t at = 0; at < count; at += 98)
    out += "<" + std::string(bytes + at, std::min<size_t>(98, count - at)) + ">";
}

// A framing reader: at most size job bytes read at once, framed by frame.
template <size_t size>
ssize_t read_and_frame(int fd, std::string &out,
                       void (*frame)(std::string &, const char *, size_t)) {
  // The result counts job bytes as read, not the longer framed text. At end of file or on an error
  // out is left empty and read's 0 or -1 is passed on.
  char bytes[size];
  ssize_t n = read(fd, bytes, size);
  out.clear();
  if (n > 0) frame(out, bytes, static_cast<size_t>(n));
  return n;
}

TEST_F(Loop, APacketCutShortGoesAgainWholeOnTheNextConnection) {
  // Must equal the length of the packets that frame_hundreds makes.
  hooks.frame_unit = 100;
  hooks.read_framed = [](int fd, std::string &out) {
    return read_and_frame<65536>(fd, out, frame_hundreds);
  };
  // 58800 job bytes fill exactly 600 packets, 60000 bytes once framed. The letters repeat every 26
  // bytes and not every 98, so neighbouring packets differ: the first starts with "a", the second
  // with "u".
  std::string block(98 * 600, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
  std::string framed;
  frame_hundreds(framed, block.data(), block.size());
  start();
  feed(block);
  int first = connections.printer(0);
  ASSERT_GE(first, 0);
  ASSERT_EQ(read_bytes(first, 1050, 5s).size(), 1050u);
  shutdown(first, SHUT_WR);
  int second = connections.printer(1);
  ASSERT_GE(second, 0);
  end_job();
  const std::string got_second = read_to_end(second);
  runner.join();
  ASSERT_FALSE(got_second.empty());
  ASSERT_LE(got_second.size(), framed.size());
  // What the second connection got must be the end of the framed job. With 45000 bytes received it
  // starts at 15000, the first byte of a packet; where the cut falls depends on the socket
  // buffers, so only the multiple of 100 is fixed.
  const size_t resent_from = framed.size() - got_second.size();
  EXPECT_EQ(resent_from % 100, 0u) << "the second connection starts inside a packet";
  EXPECT_EQ(got_second, framed.substr(resent_from));
}

TEST_F(Loop, FramedBlocksAndOneFirstPass) {
  int first_passes = 0;
  hooks.read_framed = [](int fd, std::string &out) {
    return read_and_frame<10>(fd, out, [](std::string &o, const char *bytes, size_t count) {
      o += "[" + std::string(bytes, count) + "]";
    });
  };
  hooks.first_pass = [&first_passes](PrinterLoop &loop) {
    ++first_passes;
    EXPECT_GE(loop.printer(), 0);
  };
  start();
  feed("0123456789abc");
  int first = connections.printer(0);
  ASSERT_GE(first, 0);
  // Reads of at most ten bytes split the 13 into blocks of 10 and 3, which the brackets make 12 +
  // 5 = 17 bytes.
  EXPECT_EQ(read_bytes(first, 17, 5s), "[0123456789][abc]");
  shutdown(first, SHUT_WR);
  // "def" must find the first connection ended by the loop.
  ASSERT_TRUE(wait_until([first] { return transport_test::peer_closed(first); }, 5s));
  feed("def");
  int second = connections.printer(1);
  ASSERT_GE(second, 0);
  end_job();
  EXPECT_EQ(read_to_end(second), "[def]");
  runner.join();
  // The loop's thread does the counting, so the value is read only after join.
  EXPECT_EQ(first_passes, 1);
  EXPECT_EQ(connections.count(), 2u);
}

TEST(PortHeader, BytesForBothTransports) {
  PortHeader raw;
  raw.adapter_port = 2;
  raw.kind = 0x01;
  raw.hostname = "h";
  raw.job_name = "j";
  raw.trailer = raw_job_trailer();
  // The length is given because the text holds NULs, at which a plain C string would end. The
  // literal is split after "\x08" because the "2" would otherwise be read as another hex digit. In
  // both headers the second byte counts what follows the first four: 23 - 4 = 0x13, and 27 - 4 =
  // 0x17 below.
  const std::string expected_raw(
      "\x00\x13\x00\x08"
      "2\x00\x01\x00"
      "h\x00j\x00 \x00 \x00"
      "\xff\xff\xff\xff\xff\xff\x00",
      23);
  EXPECT_EQ(port_header(raw), expected_raw);

  PortHeader npa = raw;
  npa.adapter_port = 1;
  npa.kind = 0x11;
  npa.user = "bob";
  npa.printer_name = "lp1";
  npa.trailer = std::string("\x7f\x00\x00\x01#\x8a\x00", 7);
  const std::string expected_npa(
      "\x00\x17\x00\x08"
      "1\x00\x11\x00"
      "h\x00j\x00"
      "bob\x00lp1\x00"
      "\x7f\x00\x00\x01#\x8a\x00",
      27);
  EXPECT_EQ(port_header(npa), expected_npa);
}

}  // namespace
