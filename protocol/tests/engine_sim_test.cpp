// The engine against the simulated management server in another process,
// with faults injected on the server's side. The engine runs on the fake
// clock; the waits still look at the socket for a moment of real time.
#include <unistd.h>

#include <functional>

#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tests/engine_fixture.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace enginetest {
namespace {

using testsupport::SimQuorlind;

std::string test_name() {
  const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

class SimTest : public ::testing::Test {
 protected:
  void start(const std::string &scenario, bool foreign = false) {
    std::string address = SimQuorlind::loopback_for(test_name());
    std::string other = foreign ? "127.0.1." + address.substr(address.rfind('.') + 1) : "";
    sim = std::make_unique<SimQuorlind>(root.dir(), address, scenario, other);
    qn_clear_tables();
    qn_set_next_client_ident(1);
    qn_packet_size = 1474;
    seen.clear();
    sim->connectEngine();
  }
  ~SimTest() override {
    qn_clear_tables();
    close(qn_cli_sd);
    qn_cli_sd = -1;
  }

  // Runs the engine until done() or until the fake clock has moved on by
  // `seconds`; whether done() came true.
  bool run_until(const std::function<bool()> &done, int seconds = 60) {
    time_t until = clock.now() + seconds;
    while (!done() && clock.now() < until) qn_select(-1, 0, 0);
    return done();
  }

  std::vector<SimQuorlind::Event> received(const std::string &what) const {
    std::vector<SimQuorlind::Event> found;
    for (const SimQuorlind::Event &event : sim->log()) {
      if (event.kind != "in" || !event.fields.count("flags")) continue;
      long flags = event.number("flags", 16);
      bool is = what == "fin"    ? (flags & QN_FIN)
                : what == "done" ? (flags & QN_DONE)
                : what == "ack"  ? (flags & QN_ACK)
                                 : !(flags & (QN_ACK | QN_FIN | QN_DONE));
      if (is) found.push_back(event);
    }
    return found;
  }

  testsupport::TempRoot root;
  FakeClock clock{100000, 200};
  std::unique_ptr<SimQuorlind> sim;
};

TEST_F(SimTest, ACommandIsAcknowledgedFinishedAndAnswered) {
  start("{}");
  ASSERT_EQ(qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 3), 1);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].kind, QN_SUCCESS);
  EXPECT_EQ(seen[0].code, 15);
  EXPECT_EQ(seen[0].user, 3);
  // The server saw the bare command as the protocol lays it out, and the
  // client's DONE for its FIN and its FIN for the reply.
  std::vector<SimQuorlind::Event> data = received("data");
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].fields.at("hex"),
            "ba000b000000000001000000000000"
            "0801");
  EXPECT_EQ(received("done").size(), 1u);
  EXPECT_EQ(received("fin").size(), 1u);
  EXPECT_EQ(get_session_count(), 0);
  EXPECT_EQ(get_sentq_size(), 0);
  EXPECT_EQ(get_active_count(), 0);
}

TEST_F(SimTest, ALostCommandPacketIsSentAgainWithRetransmit) {
  start(R"({"faults": [{"dir": "in", "what": "data", "nth": 2, "action": "drop"}]})");
  qn_packet_size = 10;
  Bytes data = counting(25);
  qn_send_packet(1, 5, 0, data.data(), 25, record_decoded, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  std::vector<SimQuorlind::Event> packets = received("data");
  ASSERT_EQ(packets.size(), 3u);  // 0 and 2, then 1 again
  EXPECT_EQ(packets[2].number("seq"), 1);
  EXPECT_EQ(packets[2].number("flags", 16), QN_RETRANSMIT | QN_CONTINUE);
  std::vector<SimQuorlind::Event> commands = sim->commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].fields.at("hex"), "000102030405060708090a0b0c0d0e0f101112131415161718");
}

TEST_F(SimTest, ALostAckBringsOnlyThatPacketAgain) {
  // No answer, so that the client still holds the command when its resend
  // is due.
  start(
      R"({"answers": {"1/5": {"none": true}}, "faults": [{"dir": "out", "what": "ack", "nth": 1, "action": "drop"}]})");
  qn_packet_size = 10;
  Bytes data = counting(25);
  qn_send_packet(1, 5, 0, data.data(), 25, record_decoded, 0);
  run_until([] { return false; }, 10);
  std::vector<SimQuorlind::Event> packets = received("data");
  ASSERT_EQ(packets.size(), 4u);
  EXPECT_EQ(packets[3].number("seq"), 0);
  EXPECT_EQ(packets[3].number("flags", 16), QN_RETRANSMIT | QN_CONTINUE);
}

TEST_F(SimTest, RepliesArriveWholeThroughDuplicatesAndReordering) {
  start(R"({"packet_size": 4, "faults": [
      {"dir": "out", "what": "data", "nth": 1, "action": "reorder", "seconds": 0.05},
      {"dir": "out", "what": "data", "nth": 3, "count": 2, "action": "duplicate"}]})");
  qn_send_packet(1, 1, 0, nullptr, 0, record_raw, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_FALSE(seen[0].null);
  // The count 3, then the simulator's three printers of kinds 1, 2 and 3.
  Bytes expected = {0, 3, 1, 10, 1, 0, 1, '1', 2, 10, 1, 0, 2, 0x23, 0x8C, 3, 10, 1, 0, 3};
  EXPECT_EQ(seen[0].data, expected);
  EXPECT_EQ(seen[0].command, 1);
  EXPECT_EQ(seen[0].subcommand, 9);
  run_until([] { return false; }, 5);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SimTest, AWithheldDoneBringsTheFinAgain) {
  start(R"({"faults": [{"dir": "out", "what": "done", "nth": 1, "count": 2, "action": "drop"}]})");
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  // The client's FIN goes three times until a DONE gets through.
  EXPECT_EQ(received("fin").size(), 3u);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, QN_SUCCESS);
}

TEST_F(SimTest, RepliesFromAnotherAddressAreIgnored) {
  start(R"({"retransmit_after": null, "answers": {"8/1": {"reply": "8/1", "from_foreign": true}}})",
        true);
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  qn_send_packet(1, 4, 0, nullptr, 0, record_decoded, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  run_until([] { return false; }, 6);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 1);  // the answer to 1/4 from the server itself
  // Only that reply was acknowledged; the one from elsewhere got nothing.
  std::vector<SimQuorlind::Event> acks = received("ack");
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].number("cmd"), 1);
  EXPECT_EQ(get_active_count(), 0);
  EXPECT_NE(cli_session(1), nullptr);
}

TEST_F(SimTest, ARuntBeforeTheReplyIsIgnored) {
  start(R"({"answers": {"8/1": {"reply": "8/1", "runt_before": true}}})");
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].code, 15);
}

TEST_F(SimTest, APingIsAnsweredWithACommandThatEndsCleanly) {
  start(R"({"ping_after": 0})");
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  auto pinged = [&] {
    for (const SimQuorlind::Event &event : sim->commands())
      if (event.number("cmd") == 6 && event.number("sub") == 8) return true;
    return false;
  };
  ASSERT_TRUE(run_until([&] { return pinged() && get_session_count() == 0; }));
  EXPECT_EQ(seen.size(), 1u);  // only the 8/1 reply; the ping's has no callback
  EXPECT_EQ(get_active_count(), 0);
  EXPECT_EQ(get_sentq_size(), 0);
}

void nested(ResponseRecord *record, int user) {
  record_decoded(record, user);
  if (user != 1) return;
  size_t before = seen.size();
  qn_send_packet(1, 4, 0, nullptr, 0, nested, 2);
  while (seen.size() == before) qn_select(-1, 0, 0);
}

TEST_F(SimTest, ACallbackMaySendAndWaitAgain) {
  start("{}");
  qn_send_packet(8, 1, 0, nullptr, 0, nested, 1);
  ASSERT_TRUE(run_until([] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].code, 1);  // 1/4 acknowledged inside the 8/1 callback
  run_until([] { return get_session_count() == 0; }, 10);
  EXPECT_EQ(get_session_count(), 0);
}

}  // namespace
}  // namespace enginetest
