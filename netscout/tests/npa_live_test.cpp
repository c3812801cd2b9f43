// The library against the simulated NPA responder, in real time, on
// loopback addresses of the network namespace each case runs in.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "netscout/npa.h"
#include "netscout/tests/npa_select_step.h"
#include "tests/support/netscout_netns.h"
#include "tests/support/temp_root.h"

namespace {

using Data = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Seconds since start on the steady clock, so a change of the system time can't disturb the timing
// checks.
double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One simulated device: tests/support/sim_npa.py on one address.
class SimDevice {
 public:
  // Starts the simulator and returns once it has reported ready, so a test can send at once. The
  // address is part of each file name, which lets two devices share one root. A simulator that
  // isn't ready after 10 s makes the constructor throw, and the test fails there instead of in a
  // later time-out.
  SimDevice(const testsupport::TempRoot &root, const std::string &address,
            const std::string &script)
      : address_(address),
        log_path_(root.path("/tmp/npa-" + address + ".log")),
        out_path_(root.path("/tmp/npa-" + address + ".out")),
        sim_({QUORLIN_PYTHON, std::string(QUORLIN_SOURCE_DIR) + "/tests/support/sim_npa.py",
              "--address", address, "--script", root.write("/tmp/npa-" + address + ".json", script),
              "--log", log_path_, "--lifetime", "60"},
             out_path_) {
    // The line may land in two writes: wait for all of it.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (testsupport::TempRoot::read(out_path_) != "ready\n" && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop may have ended on its deadline, so the file is read once more; the exception
    // carries whatever the simulator wrote instead.
    if (testsupport::TempRoot::read(out_path_) != "ready\n") {
      throw std::runtime_error("sim_npa did not start: " + testsupport::TempRoot::read(out_path_));
    }
  }

  // Every device uses port 9300, so devices in one test differ by address alone.
  sockaddr_in address() const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(9300);
    inet_pton(AF_INET, address_.c_str(), &a.sin_addr);
    return a;
  }

  // The log lines of one event kind.
  std::vector<std::string> events(const std::string &kind) const {
    // The log is opened anew on each call, so repeated calls see lines added meanwhile. A log that
    // doesn't exist yet gives an empty list.
    std::ifstream log(log_path_);
    std::vector<std::string> out;
    for (std::string line; std::getline(log, line);) {
      // The closing quote is part of the search text, so a kind doesn't match a longer one that
      // begins with it.
      if (line.find("\"event\": \"" + kind + "\"") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  // The log lags the datagrams a little: waits (at most 2 s) for a count.
  void await(const std::string &kind, std::size_t count) const {
    // Running out of time isn't reported here; the caller's own check of the count has to follow.
    // More lines than asked for also end the wait.
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (events(kind).size() < count && Clock::now() < end) usleep(10000);
  }
  std::vector<double> numbers(const std::string &kind, const std::string &field) const {
    std::vector<double> out;
    // The pattern wants a digit right after the colon and space, so "event": "ack" isn't taken for
    // the field "ack". Lines without such a number are skipped, and the result can be shorter than
    // events(kind).
    const std::regex pattern("\"" + field + "\": ([0-9.]+)");
    for (const std::string &line : events(kind)) {
      std::smatch m;
      if (std::regex_search(line, m, pattern)) out.push_back(std::stod(m[1]));
    }
    return out;
  }

 private:
  std::string address_;
  std::string log_path_;
  std::string out_path_;
  // Declared last because its initializer uses the two paths above, and members are initialized in
  // the order of declaration.
  testsupport::Daemon sim_;
};

// What a probe keeps between its commands.
struct Conversation {
  sockaddr_in device{};
  // The number of replies so far is the index of the next command, so no separate counter is kept.
  std::vector<Data> command_data;  // sent one after the other
  std::vector<Data> replies;
  std::vector<int> statuses;
  // Negative while the conversation runs; afterwards the seconds from start, which is taken when
  // the object is made and not at the first send.
  double ended_at = -1;
  Clock::time_point start = Clock::now();
  bool done() const { return ended_at >= 0; }
};

// Declared ahead because on_reply and send_next call each other.
void send_next(Conversation &c);

// Runs when a session ends, with a reply or without one. The context is the Conversation given to
// npa_send, so that object has to outlive its pending command.
void on_reply(netscout::NpaSession &session) {
  auto &c = *static_cast<Conversation *>(session.context);
  c.replies.emplace_back(session.data().begin(), session.data().end());
  c.statuses.push_back(session.status);
  // The reply is stored before this test, so with three commands the sizes 1 and 2 send the next
  // command and 3 ends the conversation. A status other than complete ends it early, with the
  // remaining commands unsent.
  if (session.status == netscout::kNpaComplete && c.replies.size() < c.command_data.size()) {
    send_next(c);
  } else {
    c.ended_at = since(c.start);
  }
}

// Needs a command that is still unanswered: with replies.size() equal to command_data.size() the
// index would be past the end. For the first command this means command_data must be filled
// beforehand.
void send_next(Conversation &c) {
  const Data &data = c.command_data[c.replies.size()];
  netscout::npa_send(c.device, 0x29, 1, 0xE0, 0xD7, data.data(), static_cast<int>(data.size()), 1,
                     on_reply, &c);
}

class NpaLive : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no case sends through an engine that
  // didn't start.
  void SetUp() override { ASSERT_EQ(netscout::npa_init(), 0); }
  void TearDown() override { netscout::npa_close(); }
  // A SimDevice is a local of the test body, so it is destroyed before this root.
  testsupport::TempRoot root;
};

// Two conversations share the engine, and each must get its own device's replies. The third reply
// of the first device comes in three packets in the order 2, 0, 1, and its data must still be put
// together in the right order.
TEST_F(NpaLive, ProbeConversationsWithTwoDevices) {
  SimDevice first(root, "127.0.0.2", R"({"rules": [
      {"match": {"data": "000615"}, "data": "0006150082"},
      {"match": {"data": "00060c"}, "data": "00060c0001000200ffffffffffffffffffff"},
      {"match": {"data": "0081"}, "packets": 3, "order": [2, 0, 1], "ident": 40,
       "data": "0181020101004000203031323334353637383940"}]})");
  SimDevice second(root, "127.0.0.3", R"({"rules": [
      {"match": {"data": "000615"}, "data": "0006150083"}]})");
  Conversation one;
  one.device = first.address();
  one.command_data = {{0x00, 0x06, 0x15}, {0x00, 0x06, 0x0C}, {0x00, 0x81, 0x02, 0x81, 0x01}};
  Conversation two;
  two.device = second.address();
  two.command_data = {{0x00, 0x06, 0x15}};
  send_next(one);
  // Both first commands are out before anything is served, so the two sessions are pending
  // together.
  send_next(two);
  npatest::serve_until([&] { return one.done() && two.done(); }, 10);

  ASSERT_TRUE(one.done());
  ASSERT_EQ(one.replies.size(), 3u);
  EXPECT_EQ(one.statuses, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(one.replies[0], (Data{0x00, 0x06, 0x15, 0x00, 0x82}));
  EXPECT_EQ(one.replies[1].size(), 18u);
  EXPECT_EQ(one.replies[2], (Data{0x01, 0x81, 0x02, 0x01, 0x01, 0x00, 0x40, 0x00, 0x20, 0x30,
                                  0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x40}));
  ASSERT_TRUE(two.done());
  EXPECT_EQ(two.replies, (std::vector<Data>{{0x00, 0x06, 0x15, 0x00, 0x83}}));

  // Each command once, and the three packets of the last reply acknowledged
  // in the order they came.
  EXPECT_EQ(first.events("command").size(), 3u);
  first.await("ack", 5);
  second.await("ack", 1);
  const std::vector<double> acks = first.numbers("ack", "ack");
  // Two single-packet replies and one of three packets make 5. The count is asserted because the
  // next check steps back three from the end.
  ASSERT_EQ(acks.size(), 5u);
  EXPECT_EQ(std::vector<double>(acks.end() - 3, acks.end()), (std::vector<double>{42, 40, 41}));
  EXPECT_EQ(second.numbers("ack", "ack").size(), 1u);
}

// The first reply is sent again after 0.4 s, while the second command waits for an answer that
// takes 0.8 s. Were the duplicate taken for that answer, the replies would be AA, AA.
TEST_F(NpaLive, LateDuplicateDoesNotAnswerTheNextCommand) {
  SimDevice device(root, "127.0.0.2", R"({"rules": [
      {"match": {"data": "000615"}, "data": "aa", "ident": 5, "times": 2, "gap": 0.4},
      {"match": {"data": "00060c"}, "data": "bb", "ident": 6, "delay": 0.8}]})");
  Conversation c;
  c.device = device.address();
  c.command_data = {{0x00, 0x06, 0x15}, {0x00, 0x06, 0x0C}};
  send_next(c);
  npatest::serve_until([&] { return c.done(); }, 5);
  ASSERT_TRUE(c.done());
  EXPECT_EQ(c.replies, (std::vector<Data>{{0xAA}, {0xBB}}));
  // An end near 0.4 s would mean that the duplicate had finished the second command.
  EXPECT_GT(c.ended_at, 0.7);
  device.await("sent", 3);
  EXPECT_EQ(device.events("sent").size(), 3u);
  device.await("ack", 2);
  EXPECT_EQ(device.numbers("ack", "ack"), (std::vector<double>{5, 6}))
      << "the late duplicate is not taken, so not acknowledged";
}

// The simulator sends five raw datagrams before the proper reply, which makes the 6 sent. The
// flags value 136 is 0x88 and reaches the callback as the status, with the data intact; the one
// acknowledgement is for ident 1.
TEST_F(NpaLive, MalformedDatagramsAreDroppedAndTheErrorReplyTaken) {
  SimDevice device(root, "127.0.0.2", R"({"rules": [
      {"raw": ["0005000100",
               "00050001000029a5001050e0d701",
               "00030001000029a5000450e0d701",
               "000700010000290000a5000450e0d701",
               "00050001000029a5000250e0"],
       "flags": 136, "data": "0102", "ident": 1}]})");
  Conversation c;
  c.device = device.address();
  c.command_data = {{0x00, 0x06, 0x15}};
  send_next(c);
  npatest::serve_until([&] { return c.done(); }, 5);
  ASSERT_TRUE(c.done());
  EXPECT_EQ(c.statuses, (std::vector<int>{0x88}));
  EXPECT_EQ(c.replies, (std::vector<Data>{{0x01, 0x02}}));
  device.await("sent", 6);
  EXPECT_EQ(device.events("sent").size(), 6u);
  device.await("ack", 1);
  EXPECT_EQ(device.numbers("ack", "ack"), (std::vector<double>{1}));
}

// With no rules the simulator logs commands and doesn't answer. The command goes out at about 0,
// 5, 10 and 15 s, and the session ends at 20 s with a single no-reply status. The 30 s limit
// leaves room for a late end to show up as a wrong time.
TEST_F(NpaLive, SlowSilentDeviceIsAskedFourTimesAndGivenUpAfterTwentySeconds) {
  SimDevice device(root, "127.0.0.4", R"({"rules": []})");
  Conversation c;
  c.device = device.address();
  c.command_data = {{0x00, 0x06, 0x15}};
  send_next(c);
  npatest::serve_until([&] { return c.done(); }, 30);
  ASSERT_TRUE(c.done());
  EXPECT_EQ(c.statuses, (std::vector<int>{netscout::kNpaNoReply}));
  EXPECT_NEAR(c.ended_at, 20, 0.5);
  const std::vector<double> sent = device.numbers("command", "t");
  ASSERT_EQ(sent.size(), 4u);
  // Each time is compared with the first and not with its neighbour, so small delays that add up
  // are noticed too.
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NEAR(sent[i] - sent[0], 5.0 * i, 0.3);
}

}  // namespace
