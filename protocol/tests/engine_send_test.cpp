// Commands on their way out: packets, acknowledgements, resends.
#include <cstring>

#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_timeout.h"
#include "protocol/tests/engine_fixture.h"

namespace enginetest {
namespace {

using SendTest = EngineTest;

// The packet size limits the data bytes alone; the 17-byte header comes on top. At size 10, 25
// bytes of data go out as datagrams of 27, 27 and 22 bytes.
struct SplitCase {
  int packet_size;
  int length;
  std::vector<int> carried;  // data bytes of each packet; all but the last CONTINUE
};

TEST_F(SendTest, SplitsCommandsIntoPacketsOfThePacketSize) {
  const SplitCase cases[] = {
      {10, 0, {0}},                                    // no data: one bare header
      {10, 10, {10}},                                  // exactly one packet, no CONTINUE
      {10, 11, {10, 1}},                               // one byte more: two packets
      {10, 25, {10, 10, 5}}, {1474, 1475, {1474, 1}},  // the default size
  };
  for (const SplitCase &c : cases) {
    SCOPED_TRACE("packet size " + std::to_string(c.packet_size) + ", length " +
                 std::to_string(c.length));
    // The size is a global read at send time, so each case sets its own before sending. Commands
    // of earlier cases are not removed, which is why the ident is taken from the call instead of
    // being assumed.
    qn_packet_size = c.packet_size;
    Bytes data = counting(static_cast<size_t>(c.length));
    uint16_t ident = 0;
    ASSERT_EQ(qn_send_command(1, 2, 0, data.data(), c.length, record_decoded, 7, &ident), 1);
    std::vector<Datagram> sent = server.drain();
    ASSERT_EQ(sent.size(), c.carried.size());
    size_t offset = 0;
    for (size_t i = 0; i < sent.size(); i++) {
      const Bytes &bytes = sent[i].bytes;
      ASSERT_EQ(bytes.size(), 17u + c.carried[i]);
      EXPECT_EQ(bytes[0], 0xBA);
      Packet p = sent[i].packet();
      // The length field describes the whole command, not the packet: all three packets of the
      // 25-byte case say 36, which is 25 plus 11.
      EXPECT_EQ(p.length, c.length + 11);
      EXPECT_EQ(p.flags, i + 1 < sent.size() ? QN_CONTINUE : 0);
      EXPECT_EQ(p.sequence, i);
      EXPECT_EQ(p.client_ident, ident);
      EXPECT_EQ(p.server_ident, 0);
      // Offsets 11 to 14 lie between the server ident and the command byte at 15, and go out as
      // zeros.
      EXPECT_EQ(Bytes(bytes.begin() + 11, bytes.begin() + 15), Bytes(4, 0));
      EXPECT_EQ(p.command, 1);
      EXPECT_EQ(p.subcommand, 2);
      EXPECT_EQ(p.data, Bytes(data.begin() + offset, data.begin() + offset + c.carried[i]));
      offset += c.carried[i];
    }
    SentQueueEntry *entry = cli_sentq(ident);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->packet_count, c.carried.size());
    // Two deadlines run from the moment of sending: 3 seconds until unacknowledged packets are
    // resent, 180 until the command is given up.
    EXPECT_EQ(entry->ack_deadline, clock.now() + 3);
    EXPECT_EQ(entry->command_deadline, clock.now() + 180);
    ASSERT_NE(cli_session(ident), nullptr);
    EXPECT_EQ(cli_session(ident)->command, 1);
    EXPECT_EQ(cli_session(ident)->user, 7);
  }
}

TEST_F(SendTest, CallsTheHookForEveryCommandResendAndFin) {
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 0);
  EXPECT_EQ(start_timeout_calls, 1);
  qn_resend_packet(cli_sentq(1));
  EXPECT_EQ(start_timeout_calls, 2);
  // No response with server ident 5 is held here, so the FIN has to be built from the arguments
  // alone.
  qn_cli_resend_fin(8, 1, 1, 5);
  EXPECT_EQ(start_timeout_calls, 3);
}

TEST_F(SendTest, AcknowledgementsMarkPacketsOnce) {
  qn_packet_size = 10;
  Bytes data = counting(25);
  qn_send_packet(1, 3, 0, data.data(), 25, record_decoded, 0);
  server.drain();
  SentQueueEntry *entry = cli_sentq(1);
  // Moves the clock so that a re-armed deadline differs from the one set at sending; without this
  // the deadline check below would prove nothing.
  clock.advance(2);
  server_sends({11, QN_ACK, 1, 1, 0, 1, 3, {0}});
  server_sends({11, QN_ACK, 1, 1, 0, 1, 3, {0}});  // a repeat changes nothing
  server_sends({11, QN_ACK, 3, 1, 0, 1, 3, {0}});  // beyond the command: ignored
  server_sends({11, QN_ACK, 0, 9, 0, 1, 3, {0}});  // an unknown command
  pump();
  EXPECT_EQ(entry->acked_count, 1);
  // 25 bytes at size 10 make three packets, hence three flags, of which only sequence 1 is set.
  EXPECT_EQ(entry->acked, (std::vector<uint8_t>{0, 1, 0}));
  // Every ACK of a known command re-arms its deadline, even one out of range.
  EXPECT_EQ(entry->ack_deadline, clock.now() + 3);
  EXPECT_TRUE(server.drain().empty());  // ACKs are not answered
}

TEST_F(SendTest, ReceivedAckResults) {
  qn_packet_size = 10;
  Bytes data = counting(20);
  qn_send_packet(1, 3, 0, data.data(), 20, record_decoded, 0);
  SentQueueEntry *entry = cli_sentq(1);
  // Two packets have sequences 0 and 1, so 2 is the first out of range. The result is 1 while a
  // packet is still missing, also for a repeat, and 0 once both are in, so the call for sequence 0
  // has to come last.
  EXPECT_EQ(received_ack(entry, 2), -1);
  EXPECT_EQ(received_ack(entry, 1), 1);
  EXPECT_EQ(received_ack(entry, 1), 1);
  EXPECT_EQ(received_ack(entry, 0), 0);
}

// Each case acknowledges two of three packets. The missing one is once in the middle and once at
// the end, because only a packet with others after it carries CONTINUE.
struct ResendCase {
  std::vector<uint16_t> acked;
  uint16_t resent;
  uint16_t flags;
};

TEST_F(SendTest, ResendsExactlyTheUnacknowledgedPackets) {
  const ResendCase cases[] = {
      {{0, 2}, 1, QN_RETRANSMIT | QN_CONTINUE},
      {{0, 1}, 2, QN_RETRANSMIT},
  };
  qn_packet_size = 10;
  Bytes data = counting(25);
  for (const ResendCase &c : cases) {
    uint16_t ident = 0;
    qn_send_command(1, 3, 0, data.data(), 25, record_decoded, 0, &ident);
    server.drain();
    for (uint16_t sequence : c.acked) server_sends({36, QN_ACK, sequence, ident, 0, 1, 3, {0}});
    pump();
    // Taken after the sending, so that the comparison below sees only hook calls made by the
    // resend.
    int hooks = start_timeout_calls;
    run_for(3);
    std::vector<Datagram> resent = server.drain();
    ASSERT_EQ(resent.size(), 1u);
    Packet p = resent[0].packet();
    EXPECT_EQ(p.sequence, c.resent);
    EXPECT_EQ(p.flags, c.flags);
    EXPECT_EQ(p.length, 36);
    // The last packet is short: sequence 2 starts at 20 and the minimum stops it at 25, giving 5
    // bytes.
    EXPECT_EQ(p.data,
              Bytes(data.begin() + 10 * c.resent, data.begin() + std::min(25, 10 * c.resent + 10)));
    EXPECT_GT(start_timeout_calls, hooks);
    // The resent packet is still unacknowledged. Left in the queue, it would be sent again during
    // the next case and spoil its count of one.
    cli_rm_sentq(ident);
    cli_rm_session(ident, 1);
  }
}

TEST_F(SendTest, AFullyAcknowledgedCommandNeverLetsTheWaitPassThreeSeconds) {
  qn_send_packet(1, 2, 0, nullptr, 0, record_decoded, 0);
  server.drain();
  server_sends({11, QN_ACK, 0, 1, 0, 1, 2, {0}});
  pump();
  // The list of waits grows through the whole test, so only entries from this index on belong to
  // the time after the ACK.
  size_t before = clock.waits().size();
  run_for(60);
  EXPECT_TRUE(server.drain().empty());  // the resend passes send nothing
  for (size_t i = before; i < clock.waits().size(); i++) {
    // A wait of 0 would make the engine spin, and -1 stands for a wait without limit; both fail
    // here.
    EXPECT_GT(clock.waits()[i], 0);
    EXPECT_LE(clock.waits()[i], 3000000);
  }
}

TEST_F(SendTest, PollTimeoutsGivesTheNearestDeadline) {
  // Starts at -1 so that the 0 reported for empty tables is seen to be written by the call.
  int ms = -1;
  EXPECT_EQ(qn_poll_timeouts(&ms), 1);
  EXPECT_EQ(ms, 0);
  qn_send_packet(1, 2, 0, nullptr, 0, record_decoded, 0);
  EXPECT_EQ(qn_poll_timeouts(&ms), 1);
  EXPECT_EQ(ms, 3000);
  EXPECT_EQ(qn_poll_timeouts(nullptr), 1);
}

TEST_F(SendTest, CommandsBeyondTwoHundredPacketsKeepAFlagPerPacket) {
  qn_packet_size = 38;  // the smallest packet size
  Bytes data = counting(8000);
  ASSERT_EQ(qn_send_packet(4, 241, 0, data.data(), 8000, record_decoded, 0), 1);
  // 8000 / 38 is 210 full packets and 20 bytes over, so 211 packets with sequences 0 to 210.
  EXPECT_EQ(server.drain().size(), 211u);
  SentQueueEntry *entry = cli_sentq(1);
  ASSERT_EQ(entry->packet_count, 211);
  EXPECT_EQ(received_ack(entry, 210), 1);
  EXPECT_EQ(received_ack(entry, 211), -1);
}

// The length field has 16 bits and includes 11 bytes besides the data. 65524 + 11 = 65535 just
// fits, and one byte more does not. A refusal must leave no session, no queue entry and nothing on
// the wire.
TEST_F(SendTest, RefusesACommandItsLengthFieldCannotCarry) {
  std::vector<unsigned char> data(65535);
  EXPECT_EQ(qn_send_packet(4, 241, 0, data.data(), 65525, record_decoded, 0), 0);
  EXPECT_EQ(qn_send_packet(4, 241, 0, data.data(), -1, record_decoded, 0), 0);
  EXPECT_EQ(get_session_count(), 0);
  EXPECT_EQ(get_sentq_size(), 0);
  EXPECT_TRUE(server.drain().empty());
  EXPECT_EQ(qn_send_packet(4, 241, 0, data.data(), 65524, record_decoded, 0), 1);
  Packet first = server.drain().front().packet();
  EXPECT_EQ(first.length, 65535);
}

TEST_F(SendTest, IdentCounterWrapsAndSkipsIdentsStillHeld) {
  qn_set_next_client_ident(65535);
  uint16_t registration = 0, next = 0;
  qn_send_command(2, 4, QN_PERSISTENT, nullptr, 0, record_decoded, 0, &registration);
  EXPECT_EQ(registration, 65535);
  qn_send_command(8, 1, 0, nullptr, 0, record_decoded, 0, &next);
  EXPECT_EQ(next, 0);
  // Once round the counter again, the registration's ident is still held.
  qn_set_next_client_ident(65535);
  // 65535 is held by the registration and 0 by the unanswered command before, so the search passes
  // both and takes 1.
  qn_send_command(8, 1, 0, nullptr, 0, record_decoded, 0, &next);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(cli_session(65535)->command, 2);
}

TEST_F(SendTest, ThrottleWaitsWhileTooManyCommandsAreOutstanding) {
  qnpc_limit_commands = 1;
  qnpc_limit_commands_to = 4;
  // The fourth command reaches the limit but does not wait yet, so no callback has run.
  for (int i = 0; i < 4; i++) qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, i);
  EXPECT_EQ(outstanding_qnp_commands, 4);
  EXPECT_TRUE(seen.empty());
  // The fifth waits until time-outs have brought the count down to 2.
  qn_send_packet(8, 1, 0, nullptr, 0, record_decoded, 4);
  // All four were sent at the same fake time and so expire together, inside the fifth call. Only
  // the fifth is left outstanding.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(outstanding_qnp_commands, 1);
  EXPECT_EQ(get_sentq_size(), 1);
  // The limits are globals that outlive this test, so throttling is switched off again.
  qnpc_limit_commands = 0;
  qnpc_limit_commands_to = 100;
}

}  // namespace
}  // namespace enginetest
