// Responses on their way in: acknowledgement, reassembly, the FIN and DONE
// handshakes, pings, persistent sessions and what is ignored.
#include <algorithm>
#include <string>

#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tests/engine_fixture.h"

namespace enginetest {
namespace {

using ReceiveTest = EngineTest;

constexpr uint16_t SERVER_IDENT = 0x0501;

// Three packets of a 1/9 reply (the printer list, a raw reply) to 1/1.
Packet reply_packet(uint16_t client, uint16_t sequence) {
  // The index is not checked, so sequence must be 0, 1 or 2. The three packets share one length,
  // 19: the 8 data bytes of the whole reply (3 + 3 + 2) plus 11.
  static const Bytes parts[] = {{'a', 'b', 'c'}, {'d', 'e', 'f'}, {'g', 'h'}};
  Packet p;
  p.length = 8 + 11;
  p.flags = sequence < 2 ? QN_CONTINUE : 0;
  p.sequence = sequence;
  p.client_ident = client;
  p.server_ident = SERVER_IDENT;
  p.command = 1;
  p.subcommand = 9;
  p.data = parts[sequence];
  return p;
}

Packet done_for(uint16_t client, uint16_t server, uint8_t command, uint8_t subcommand) {
  return {11, QN_DONE, 0, client, server, command, subcommand, {0}};
}

// Compares the whole flags word, so an ACK that also carries CONTINUE does not count as QN_ACK.
int count_flags(const std::vector<Datagram> &datagrams, uint16_t flags) {
  return static_cast<int>(std::count_if(datagrams.begin(), datagrams.end(), [&](const Datagram &d) {
    return d.packet().flags == flags;
  }));
}

TEST_F(ReceiveTest, ReassemblesInEveryOrderWithOneAckPerPacketAndFinOnlyWhenComplete) {
  std::vector<std::vector<uint16_t>> orders;
  // next_permutation reaches all six orders only from a sorted start; it returns false once it
  // wraps round to 0, 1, 2.
  std::vector<uint16_t> order = {0, 1, 2};
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  orders.push_back({0, 0, 2, 2, 1});  // repeats before completion
  orders.push_back({2, 1, 0, 1});     // a repeat after completion

  for (const std::vector<uint16_t> &arrivals : orders) {
    std::string name;
    for (uint16_t s : arrivals) name += std::to_string(s);
    SCOPED_TRACE("arrival order " + name);
    seen.clear();
    uint16_t ident = 0;
    qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
    // Removes the command's own datagram, so that what is drained later is purely the engine's
    // answer to the data packets.
    server.drain();
    std::vector<bool> have(3, false);
    bool fin_seen = false;
    for (uint16_t sequence : arrivals) {
      Bytes sent = encode(reply_packet(ident, sequence));
      server_sends_bytes(sent);
      pump();
      // True for a sequence not seen before when the other two are already there. In 0, 0, 2, 2, 1
      // that is the final 1; in 2, 1, 0, 1 it is the 0, and the last 1 must bring an ACK but no
      // second FIN.
      bool completes = !have[sequence] && std::count(have.begin(), have.end(), true) == 2;
      have[sequence] = true;
      std::vector<Datagram> back = server.drain();
      // The ACK repeats the packet's first 18 bytes with ACK added.
      ASSERT_GE(back.size(), 1u);
      Bytes ack(sent.begin(), sent.begin() + 18);
      // Flags are the word at bytes 3 and 4, so this sets a bit in the low byte and keeps CONTINUE
      // if the packet had it.
      ack[4] |= QN_ACK;
      EXPECT_EQ(back[0].bytes, ack);
      EXPECT_EQ(count_flags(back, QN_FIN), completes ? 1 : 0);
      if (completes) {
        // The FIN repeats the completing packet's first 18 bytes, flags FIN.
        Bytes fin(sent.begin(), sent.begin() + 18);
        fin[3] = 0;
        fin[4] = QN_FIN;
        EXPECT_EQ(back.back().bytes, fin);
        fin_seen = true;
      }
      EXPECT_EQ(back.size(), completes ? 2u : 1u);
      EXPECT_TRUE(seen.empty());  // nothing before the DONE
    }
    EXPECT_TRUE(fin_seen);
    // Both copies are waiting before pump runs. The first delivers the response and removes its
    // entry, so the second finds nothing to match.
    server_sends(done_for(ident, SERVER_IDENT, 1, 9));
    server_sends(done_for(ident, SERVER_IDENT, 1, 9));  // a repeated DONE is ignored
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].raw);
    EXPECT_FALSE(seen[0].null);
    EXPECT_EQ(seen[0].data, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
    EXPECT_EQ(seen[0].command, 1);
    EXPECT_EQ(seen[0].subcommand, 9);
    // The next arrival order uses the same server ident again, so a leftover entry here would
    // spoil it.
    EXPECT_EQ(get_active_count(), 0);
    EXPECT_EQ(get_sentq_size(), 0);
    EXPECT_EQ(get_session_count(), 0);
  }
}

TEST_F(ReceiveTest, TheFirstDataPacketMovesTheCommandFromTheSentQueueToTheActiveTable) {
  uint16_t ident = 0;
  qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
  server_sends(reply_packet(ident, 0));
  pump();
  EXPECT_EQ(cli_sentq(ident), nullptr);
  ActiveEntry *entry = cli_active_session(SERVER_IDENT);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->client_ident, ident);
  EXPECT_EQ(entry->flags, QN_CONTINUE);
  // The one packet so far had CONTINUE set, so the number of the last packet is not known yet and
  // no FIN has gone out: the field holds 0xFFFF and fin_deadline is 0.
  EXPECT_EQ(entry->last_sequence, 0xFFFF);
  EXPECT_EQ(entry->deadline, clock.now() + 180);
  EXPECT_EQ(entry->fin_deadline, 0);
}

TEST_F(ReceiveTest, ServerFinIsAnsweredWithDoneAndArmsTheFinDeadline) {
  uint16_t ident = 0;
  qn_send_command(1, 2, 0, nullptr, 0, record_decoded, 0, &ident);
  server.drain();
  // The FIN has no data, so the answer cannot simply repeat 18 bytes of it; the expected DONE is
  // built from these same bytes further down.
  Bytes fin = encode({11, QN_FIN, 0, ident, 0, 1, 2, {}});  // 17 bytes
  server_sends_bytes(fin);
  server_sends({11, QN_FIN, 0, 77, 0, 1, 2, {0}});  // unknown command: still answered
  pump();
  std::vector<Datagram> back = server.drain();
  ASSERT_EQ(back.size(), 2u);
  Bytes done = fin;
  done.push_back(0);  // a 17-byte packet gives a zero 18th byte
  done[3] = 0;
  done[4] = QN_DONE;
  EXPECT_EQ(back[0].bytes, done);
  EXPECT_EQ(back[1].packet().flags, QN_DONE);
  // No data packet has arrived, so the command is still in the sent queue and the deadline is set
  // on that entry.
  EXPECT_EQ(cli_sentq(ident)->fin_deadline, clock.now() + 180);
}

TEST_F(ReceiveTest, ControlPacketsFromA17ByteDatagramEndInAZeroByte) {
  // A longer datagram first leaves other bytes in the receive buffer.
  server_sends({11, 0, 0, 40, 9, 8, 1, Bytes(12, 0xEE)});
  server_sends_bytes(encode({11, 0, 0, 41, 9, 8, 1, {}}));
  pump();
  std::vector<Datagram> back = server.drain();
  ASSERT_EQ(back.size(), 2u);  // both acknowledged, neither has a session
  EXPECT_EQ(back[0].bytes.size(), 18u);
  EXPECT_EQ(back[0].bytes[17], 0xEE);
  EXPECT_EQ(back[1].bytes.size(), 18u);
  EXPECT_EQ(back[1].bytes[17], 0);
}

TEST_F(ReceiveTest, PingIsAnsweredWithOneNewCommandAndNoAck) {
  server_sends({11, QN_PING, 0, 0, 3, 6, 8, {0}});
  pump();
  std::vector<Datagram> back = server.drain();
  ASSERT_EQ(back.size(), 1u);
  Packet answer = back[0].packet();
  EXPECT_EQ(answer.flags, 0);
  EXPECT_EQ(answer.command, 6);
  EXPECT_EQ(answer.subcommand, 8);
  EXPECT_EQ(answer.length, 11);
  EXPECT_EQ(answer.server_ident, 0);
  // The answer is a bare header of 17 bytes. Its server ident is 0 rather than the 3 of the ping,
  // which marks it as a command of the client's own and not as a reply.
  EXPECT_TRUE(answer.data.empty());
  // The server's empty reply ends it without a callback and without leftovers.
  uint16_t ident = answer.client_ident;
  server_sends({11, QN_ACK, 0, ident, 0, 6, 8, {0}});
  server_sends({11, 0, 0, ident, 12, 6, 8, {}});
  server_sends(done_for(ident, 12, 6, 8));
  pump();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(get_session_count(), 0);
  EXPECT_EQ(get_sentq_size(), 0);
  EXPECT_EQ(get_active_count(), 0);
}

TEST_F(ReceiveTest, PersistentSessionOutlivesEachResponse) {
  uint16_t ident = 0;
  qn_send_command(2, 4, QN_PERSISTENT, nullptr, 0, record_decoded, 42, &ident);
  // The ACK and FIN settle the command itself, which is why the sent queue ends up empty while the
  // session stays.
  server_sends({11, QN_ACK, 0, ident, 0, 2, 4, {0}});
  server_sends({11, QN_FIN, 0, ident, 0, 2, 4, {0}});
  // Each response comes under a new server ident but names the same client ident. That is how all
  // three reach the one session, and its user value 42, although they are 8/1 and the command was
  // 2/4.
  const uint16_t server_idents[] = {20, 21, 22};
  for (uint16_t server_ident : server_idents) {
    server_sends({11, QN_UNSOLICITED, 0, ident, server_ident, 8, 1, {}});
    server_sends(done_for(ident, server_ident, 8, 1));
  }
  pump();
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen &one : seen) {
    EXPECT_EQ(one.kind, QN_SUCCESS);
    EXPECT_EQ(one.code, 15);
    EXPECT_EQ(one.user, 42);
  }
  EXPECT_NE(cli_session(ident), nullptr);
  EXPECT_EQ(get_sentq_size(), 0);
  EXPECT_EQ(get_active_count(), 0);
  // The result tells whether the session was found, not whether it was removed: a persistent one
  // stays unless the second argument is 1, and both calls return 1. Only the lookup after each
  // call shows the difference.
  EXPECT_EQ(cli_rm_session(ident, 0), 1);  // kept
  EXPECT_NE(cli_session(ident), nullptr);
  EXPECT_EQ(cli_rm_session(ident, 1), 1);  // forced
  EXPECT_EQ(cli_session(ident), nullptr);
  EXPECT_EQ(cli_rm_session(ident, 1), 0);
}

TEST_F(ReceiveTest, IgnoresForeignSendersRuntsAndOversizedDatagrams) {
  uint16_t ident = 0;
  qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
  server.drain();
  // A second loopback address gives a sender whose IP differs from the server's. Its packet is
  // otherwise a proper one, with the right client ident.
  PeerSocket foreign("127.0.0.2");
  foreign.send_to(client_address(), encode(reply_packet(ident, 2)));
  // One byte short of the 17-byte header: the subcommand is missing.
  server_sends_bytes(Bytes{0xBA, 0, 11, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 1});  // 16 bytes
  Packet huge = reply_packet(ident, 2);
  huge.data.assign(9000, 'x');  // larger than any packet the receiver reads
  server_sends(huge);
  pump();
  EXPECT_TRUE(foreign.drain().empty());
  // Ignored means no ACK either, since an ACK would tell the sender that the data had arrived. The
  // command goes on waiting in the sent queue.
  EXPECT_TRUE(server.drain().empty());
  EXPECT_EQ(get_active_count(), 0);
  EXPECT_NE(cli_sentq(ident), nullptr);
}

TEST_F(ReceiveTest, AServerMayAnswerFromAnotherPort) {
  uint16_t ident = 0;
  qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
  // Same IP as the server but a port of its own, so the sender check must compare the address
  // alone.
  PeerSocket other_port("127.0.0.1");
  other_port.send_to(client_address(), encode(reply_packet(ident, 0)));
  pump();
  EXPECT_EQ(other_port.drain().size(), 1u);  // the ACK goes back where the packet came from
  EXPECT_NE(cli_active_session(SERVER_IDENT), nullptr);
}

TEST_F(ReceiveTest, PacketsMustNameTheClientIdentOfTheirResponse) {
  uint16_t ident = 0, other = 0;
  qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
  qn_send_command(8, 1, 0, nullptr, 0, record_decoded, 0, &other);
  server_sends(reply_packet(ident, 0));
  // Counted by mistake, this packet would take the place of sequence 1 and the real one would look
  // like a repeat.
  server_sends(reply_packet(other, 1));  // the same server ident, another client ident
  server_sends(reply_packet(ident, 1));
  server_sends(reply_packet(ident, 2));
  // By now all three packets are there, so the wrong client ident is the only thing that holds
  // this DONE back.
  server_sends(done_for(other, SERVER_IDENT, 1, 9));  // a DONE naming the other command
  pump();
  EXPECT_TRUE(seen.empty());
  ASSERT_NE(cli_active_session(SERVER_IDENT), nullptr);
  // Three and not four: the packet naming the other command was left out.
  EXPECT_EQ(cli_active_session(SERVER_IDENT)->received_count, 3);
  EXPECT_NE(cli_session(other), nullptr);
  server_sends(done_for(ident, SERVER_IDENT, 1, 9));
  pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].data.size(), 8u);
}

TEST_F(ReceiveTest, DoneBeforeTheResponseIsCompleteIsIgnored) {
  uint16_t ident = 0;
  qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
  server_sends(reply_packet(ident, 0));
  server_sends(reply_packet(ident, 1));
  // Sequence 2 is still missing. The entry has to survive this DONE, because the last packet
  // completes it and a second DONE then delivers all 8 bytes.
  server_sends(done_for(ident, SERVER_IDENT, 1, 9));
  pump();
  EXPECT_TRUE(seen.empty());
  server_sends(reply_packet(ident, 2));
  server_sends(done_for(ident, SERVER_IDENT, 1, 9));
  pump();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].data.size(), 8u);
}

TEST_F(ReceiveTest, DataWithoutASessionIsAcknowledgedAndDropped) {
  // No command was sent, so ident 99 belongs to no session. Sequence 2 is the packet without
  // CONTINUE, which is why the ACK's flags equal QN_ACK exactly.
  server_sends(reply_packet(99, 2));
  pump();
  std::vector<Datagram> back = server.drain();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].packet().flags, QN_ACK);
  EXPECT_EQ(get_active_count(), 0);
}

TEST_F(ReceiveTest, AResponseWithAHoleEndsAsATransmitTimeout) {
  // Both callback types run through the same packets because they learn of the failure
  // differently: a raw callback gets a null entry, a decoded one an error record with the text.
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw callback" : "decoded callback");
    seen.clear();
    uint16_t ident = 0;
    if (raw)
      qn_send_command(1, 1, 0, nullptr, 0, record_raw, 0, &ident);
    else
      qn_send_command(1, 2, 0, nullptr, 0, record_decoded, 5, &ident);
    // Numbered 0, 2 and 5 with the last at 2: the count says complete, 1 is missing.
    Packet p = reply_packet(ident, 0);
    server_sends(p);
    // A last sequence of 2 means three packets are expected, and with 5 three have arrived,
    // although 1 never does.
    p.sequence = 2;
    p.flags = 0;
    server_sends(p);
    p.sequence = 5;
    p.flags = QN_CONTINUE;
    server_sends(p);
    pump();
    // The FIN depends on the count alone. The hole is noticed only when the DONE makes the engine
    // join the parts, so the capture below starts before that pump.
    EXPECT_EQ(count_flags(server.drain(), QN_FIN), 1);
    server_sends(done_for(ident, SERVER_IDENT, 1, 9));
    testing::internal::CaptureStdout();
    pump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing packet from response\n");
    ASSERT_EQ(seen.size(), 1u);
    if (raw) {
      EXPECT_TRUE(seen[0].null);
    } else {
      EXPECT_EQ(seen[0].kind, QN_ERROR);
      EXPECT_EQ(seen[0].code, 0);
      EXPECT_EQ(seen[0].text, "Transmit timeout");
      EXPECT_EQ(seen[0].user, 5);
    }
    EXPECT_EQ(cli_session(ident), nullptr);
    EXPECT_EQ(get_active_count(), 0);
  }
}

// A response callback that sends a command and waits for its answer inside
// the engine, as the client's printer callback does.
void send_and_wait(ResponseRecord *record, int user) {
  record_decoded(record, user);
  // Only the outer call sends again; the nested one arrives with user 2 and stops here, which
  // limits the recursion to one level.
  if (user != 1) return;
  // Taken after this call's own record was added, so the loop waits for the nested answer and not
  // for the entry just made.
  size_t before = seen.size();
  qn_send_packet(8, 1, 0, nullptr, 0, send_and_wait, 2);
  while (seen.size() == before) qn_select(-1, 0, 0);
}

TEST_F(ReceiveTest, ACallbackMaySendAndWaitAgain) {
  // The peer answers every command it gets with an 8/1 reply, and every FIN
  // with a DONE.
  uint16_t next_server_ident = 100;
  // The peer has to act from inside the engine's wait, because the nested loop in send_and_wait
  // gives the test body no chance to answer.
  clock.before_wait = [&] {
    for (const Datagram &d : server.drain()) {
      Packet p = d.packet();
      if (p.flags == 0) {
        server_sends({11, QN_ACK, p.sequence, p.client_ident, 0, p.command, p.subcommand, {0}});
        server_sends({11, 0, 0, p.client_ident, next_server_ident++, 8, 1, {}});
      } else if (p.flags == QN_FIN) {
        // Turning the received FIN into a DONE keeps both idents, which the engine needs to match
        // it to the response.
        Bytes done = d.bytes;
        done[3] = 0;
        done[4] = QN_DONE;
        server_sends_bytes(done);
      }
    }
  };
  qn_send_packet(8, 1, 0, nullptr, 0, send_and_wait, 1);
  while (seen.size() < 2) qn_select(-1, 0, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].user, 1);
  EXPECT_EQ(seen[1].user, 2);  // answered while the outer callback still runs
  EXPECT_EQ(get_session_count(), 0);
  EXPECT_EQ(get_active_count(), 0);
  EXPECT_EQ(get_sentq_size(), 0);
  // The hook refers to next_server_ident by reference, and the clock belongs to the fixture, which
  // outlives this function.
  clock.before_wait = nullptr;
}

}  // namespace
}  // namespace enginetest
