// The NPA engine on a clock moved by hand and a fake socket: resends, reassembly and
// acknowledgements, the 30-s reply life, queueing, error and stale replies,
// matching, and datagrams that must be dropped.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "netscout/tests/npa_engine_harness.h"

namespace {

using namespace npatest;
using netscout::npa_session::persistent;
using Data = std::vector<std::uint8_t>;

// Gives the suite its name. Each test has a fresh harness, so clock, network, engine and recorded
// calls start anew.
class NpaEngine : public EngineHarness {};

// The times are in seconds since the harness was made, as sent_to() has already taken off the
// clock's starting value.
std::vector<double> times_of(const std::vector<SentDatagram> &sent) {
  std::vector<double> out;
  for (const auto &d : sent) out.push_back(d.at);
  return out;
}

// The defaults make a complete reply in one packet. Flags 0x70 instead of 0x50 add the 0x20 bit,
// which says that more packets follow.
Reply reply_to(std::uint32_t packet_id, Data data, std::uint16_t ack = 0, std::uint16_t seq = 0,
               std::uint8_t flags = 0x50) {
  Reply r;
  r.packet_id = packet_id;
  r.data = std::move(data);
  r.ack = ack;
  r.seq = seq;
  r.flags = flags;
  return r;
}

// Sent at 0 s and resent every 5 s until 15 s; the last try gets its own 5 s, so the session ends
// at 20 s with one callback and one hook call.
TEST_F(NpaEngine, SilentDeviceIsAskedFourTimesThenGivesUp) {
  send();
  run_for(30);
  EXPECT_EQ(times_of(commands()), (std::vector<double>{0, 5, 10, 15}));
  for (std::size_t i = 1; i < commands().size(); ++i) {
    EXPECT_EQ(commands()[i].bytes, commands()[0].bytes) << "a resend is the same datagram";
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, netscout::kNpaNoReply);
  EXPECT_EQ(calls[0].at, 20);
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_EQ(hooks[0].hook, "mk_down_printer");
  EXPECT_EQ(engine.nearest_deadline(), std::nullopt);
}

TEST_F(NpaEngine, CommandDatagramIsTheInaHeaderAndTheNpaPacket) {
  send();
  ASSERT_EQ(commands().size(), 1u);
  const SentDatagram sent = commands()[0];
  EXPECT_EQ(sent.to.sin_addr.s_addr, address(kDevice, 0).sin_addr.s_addr);
  EXPECT_EQ(ntohs(sent.to.sin_port), 9300);
  // 00 05 counts the five header bytes after it: port byte 0x29 and packet id 1. After 0xA5, 00 06
  // counts the rest: flags 0x50, command, subcommand and three data bytes.
  EXPECT_EQ(sent.bytes, (Data{0x00, 0x05, 0x29, 0x00, 0x00, 0x00, 0x01, 0xA5, 0x00, 0x06, 0x50,
                              0xE0, 0xD7, 0x00, 0x06, 0x15}));
  send();  // queued behind the first: not sent yet
  EXPECT_EQ(commands().size(), 1u);
}

// A reply is complete only when its last packet is known and none before it is absent. After Seq 2
// and 0 the callback still waits for Seq 1. Acknowledgements go out on arrival, so their order is
// 42, 40, 41 and not the order of the data.
TEST_F(NpaEngine, PacketsArrivingTwoZeroOneAreJoinedInSeqOrderAndEachAcknowledged) {
  send();
  const std::uint32_t id = packet_id(0);
  // Ident 40: ACK = 40 + Seq. The continuation's byte 5 (0x33) is data, not
  // the subcommand, and it comes first.
  deliver(reply_to(id, {0x33, 0x34}, 42, 2, 0x50));
  deliver(reply_to(id, {0x11, 0x12}, 40, 0, 0x70));
  EXPECT_TRUE(calls.empty());
  deliver(reply_to(id, {0x22}, 41, 1, 0x70));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, netscout::kNpaComplete);
  EXPECT_EQ(calls[0].data, (Data{0x11, 0x12, 0x22, 0x33, 0x34}));
  ASSERT_EQ(acks().size(), 3u);
  EXPECT_EQ(acks()[0].bytes, (Data{0x00, 42}));
  EXPECT_EQ(acks()[1].bytes, (Data{0x00, 40}));
  EXPECT_EQ(acks()[2].bytes, (Data{0x00, 41}));
  EXPECT_EQ(acks()[0].to.sin_addr.s_addr, address(kDevice, 0).sin_addr.s_addr);
  // The hook runs once for the finished reply, not once per packet.
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_EQ(hooks[0].hook, "refresh_a_printer");
  run_for(30);
  EXPECT_EQ(commands().size(), 1u) << "no resend after the reply";
  EXPECT_EQ(calls.size(), 1u);
}

// The repeat is acknowledged again, as the device may have missed the first acknowledgement, but
// its Seq is already stored. Storing it twice would give 1, 2, 1, 2, 3.
TEST_F(NpaEngine, DuplicatePacketIsAcknowledgedTwiceAndStoredOnce) {
  send();
  const std::uint32_t id = packet_id(0);
  deliver(reply_to(id, {1, 2}, 7, 0, 0x70));
  deliver(reply_to(id, {1, 2}, 7, 0, 0x70));
  deliver(reply_to(id, {3}, 8, 1, 0x50));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].data, (Data{1, 2, 3}));
  EXPECT_EQ(acks().size(), 3u);
}

TEST_F(NpaEngine,
       ReplyWithoutItsLastPacketEndsWithStatus2AfterThirtySecondsThenTheNextCommandGoes) {
  send();
  send({0x00, 0x06, 0x0C});
  run_for(2);
  // Flags 0x70 promise another packet that never comes. This first packet, at 2 s, stops the
  // resends and starts the 30 s life, which ends at 32 s.
  deliver(reply_to(packet_id(0), {1}, 0, 0, 0x70));
  run_for(40);
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, netscout::kNpaIncomplete);
  EXPECT_EQ(calls[0].at, 32);
  EXPECT_EQ(hooks.at(0).hook, "mk_down_printer");
  // No resend of the first while its reply was coming; the second at 32 s.
  const auto sent = commands();
  // The second command is itself resent within the 42 s run, so only a lower bound is checked.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].at, 0);
  EXPECT_EQ(sent[1].at, 32);
  EXPECT_EQ(sent[1].bytes.back(), 0x0C);
}

// The second command leaves within the same deliver() that completes the first, hence at 3 s. It
// has a packet id of its own, so each reply finds its own command.
TEST_F(NpaEngine, QueuedCommandGoesOnlyWhenTheOneBeforeHasItsReply) {
  send({0x00, 0x06, 0x15});
  send({0x00, 0x06, 0x0C});
  run_for(3);
  ASSERT_EQ(commands().size(), 1u);
  deliver(reply_to(packet_id(0), {9}));
  ASSERT_EQ(commands().size(), 2u);
  EXPECT_EQ(commands()[1].bytes.back(), 0x0C);
  EXPECT_EQ(commands()[1].at, 3);
  EXPECT_NE(packet_id(1), packet_id(0));
  deliver(reply_to(packet_id(1), {8}));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].data, Data{9});
  EXPECT_EQ(calls[1].data, Data{8});
}

TEST_F(NpaEngine, QueuedCommandGoesWhenTheOneBeforeTimesOut) {
  send();
  send({0x00, 0x06, 0x0C});
  run_for(21);
  // Four sends of the first command at 0, 5, 10 and 15 s, then the second at 20 s; its own first
  // resend would be due only at 25 s.
  ASSERT_EQ(commands().size(), 5u);
  EXPECT_EQ(commands()[4].at, 20);
  EXPECT_EQ(commands()[4].bytes.back(), 0x0C);
}

// Commands wait for each other only if both the destination address and the port byte are the
// same, so all three go at once.
TEST_F(NpaEngine, CommandsToOtherDestinationsOrPortBytesDoNotWait) {
  send();
  engine.send(address("127.0.0.3", 9300), 0x29, 1, 0xE0, 0xD7, Data{}, 1, record, nullptr);
  engine.send(address(kDevice, 9300), 0x2A, 1, 0xE0, 0xD7, Data{}, 1, record, nullptr);
  EXPECT_EQ(commands().size(), 3u);
}

TEST_F(NpaEngine, ErrorFlagsBecomeTheStatusAndTheDataIsKept) {
  for (std::uint8_t flags : {0x80, 0x84, 0x88, 0x8C, 0xC8}) {
    SCOPED_TRACE(static_cast<int>(flags));
    calls.clear();
    send();
    // Sent commands pile up over the cases, so the packet id is taken from the newest one.
    deliver(reply_to(packet_id(commands().size() - 1), {0x04, 0x05}, 0, 0, flags));
    ASSERT_EQ(calls.size(), 1u);
    // The mask keeps only the error bits: 0xC8 gives status 0x88, without the 0x40 bit.
    EXPECT_EQ(calls[0].status, flags & 0x8C);
    EXPECT_EQ(calls[0].data, (Data{0x04, 0x05}));
  }
}

// When the repeat arrives, the second command is already out with the same command, subcommand and
// port byte. Only the packet id tells them apart; without that check 0xAA would be taken for its
// answer.
TEST_F(NpaEngine, LateDuplicateWithThePacketIdDoesNotAnswerTheNextCommand) {
  send({0x00, 0x06, 0x15});
  send({0x00, 0x06, 0x0C});
  const std::uint32_t first = packet_id(0);
  deliver(reply_to(first, {0xAA}, 5));
  ASSERT_EQ(commands().size(), 2u);
  deliver(reply_to(first, {0xAA}, 5));  // the same reply again, late
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(acks().size(), 1u) << "a reply nobody waits for is not acknowledged";
  deliver(reply_to(packet_id(1), {0xBB}, 6));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].data, Data{0xBB});
}

TEST_F(NpaEngine, StaleIdentOfAPersistentSessionGetsNoCallback) {
  netscout::NpaSession *session =
      engine.get(address(kDevice, 9300), 0x29, persistent, 0xE0, 0x03, 0, record, this);
  // Sends an unsolicited one-packet reply with the given ident; its packet id is left at the
  // default, since no command was sent for it.
  auto alert = [&](std::uint16_t ident) {
    Reply r;
    r.subcommand = 0x03;
    r.flags = 0x40;  // unsolicited
    r.ack = ident;
    r.data = {static_cast<std::uint8_t>(ident)};
    deliver(r);
  };
  // A reply is stale if its ident equals the last delivered one or lies up to 32768 below it.
  // After 40000, 7232 is exactly 32768 below and is dropped, while 7231 is 32769 below and counts
  // as newer.
  const struct {
    std::uint16_t ident;
    bool delivered;
  } cases[] = {
      {100, true},   {100, false},  {60, false},
      {40000, true}, {7232, false},  // 32768 below the last
      {7231, true},                  // 32769 below: the idents have wrapped round
  };
  // The order of the rows matters, as each one is judged against the last ident delivered before
  // it.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ident);
    const std::size_t before = calls.size();
    alert(c.ident);
    EXPECT_EQ(calls.size(), before + (c.delivered ? 1 : 0));
  }
  EXPECT_EQ(calls.back().context, this);
  EXPECT_EQ(acks().size(), std::size(cases)) << "stale replies are acknowledged all the same";
  // Returns the context given to get(), here the test itself.
  EXPECT_EQ(engine.unregister(session), this);
  alert(200);
  EXPECT_EQ(calls.size(), 3u) << "unregistered: no more replies";
}

TEST_F(NpaEngine, ResetReplyClearsTheIdentsOfTheDevice) {
  engine.get(address(kDevice, 9300), 0x29, persistent, 0xF0, 0xE1, 0, record, nullptr);
  engine.get(address(kDevice, 9300), 0x29, persistent, 0xFF, 0x01, 1, record, nullptr);
  auto panel = [&](std::uint16_t ident) {
    Reply r;
    r.command = 0xF0;
    r.subcommand = 0xE1;
    r.flags = 0x40;
    r.ack = ident;
    deliver(r);
  };
  panel(50);
  // 5 is below 50 and therefore stale, so there is still only one call.
  panel(5);
  EXPECT_EQ(calls.size(), 1u);
  Reply reset;
  reset.command = 0xFF;
  reset.subcommand = 0x01;
  reset.ack = 3;
  // An FF/01 reply reaches its own session, which makes the second call, and also makes the
  // device's other sessions forget their last ident.
  deliver(reset);
  ASSERT_EQ(calls.size(), 2u);
  // The same ident that was dropped before the reset is now delivered.
  panel(5);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(NpaEngine, MatchingRules) {
  const struct {
    const char *name;
    const char *from;
    std::uint16_t from_port;
    Reply reply;
    std::uint8_t session_flags;
    bool matches;
  } cases[] = {
      {"the command's reply", kDevice, 9300, Reply{}, 1, true},
      {"another sender", "127.0.0.3", 9300, Reply{}, 1, false},
      {"another UDP port", kDevice, 9301, Reply{}, 1, false},
      {"another port byte", kDevice, 9300, Reply().with_port_byte(0x2A), 1, false},
      {"port byte 0", kDevice, 9300, Reply().with_port_byte(0), 1, false},
      {"port byte 0 with flag 0x04", kDevice, 9300, Reply().with_port_byte(0), 0x04, true},
      {"another command", kDevice, 9300, Reply().with_command(0xE1), 1, false},
      {"another subcommand", kDevice, 9300, Reply().with_subcommand(0xD8), 1, false},
      {"another subcommand with flag 0x40", kDevice, 9300, Reply().with_subcommand(0xD8), 0x40,
       true},
      {"reply type 0", kDevice, 9300, Reply().with_flags(0x40), 1, false},
      {"another packet id", kDevice, 9300, Reply().with_packet_id(99), 1, false},
      {"no packet id", kDevice, 9300, Reply(), 1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the command a non-matching case left waiting; otherwise the next one would queue behind
    // it and not be sent.
    engine.close();
    engine.attach(std::make_unique<FakeSocket>(network));
    calls.clear();
    network.sent.clear();
    send({0x00, 0x06, 0x15}, c.session_flags);
    Reply r = c.reply;
    r.ack = 1;
    // Fills in the real packet id, so that a case fails to match only through the field it names.
    // Id 99 stays as it is, and "no packet id" keeps 0, which leaves the match to the other
    // fields.
    if (!r.packet_id && std::string(c.name) != "no packet id") r.packet_id = packet_id(0);
    deliver(r, c.from, c.from_port);
    EXPECT_EQ(calls.size(), c.matches ? 1u : 0u);
    // Acknowledgement follows the match: a reply that belongs to no session gets none.
    EXPECT_EQ(acks().size(), c.matches ? 1u : 0u);
  }
}

// With session flag 0x40 a reply to D7 may carry another subcommand, and the session takes over
// the one received, so the callback can tell which it was.
TEST_F(NpaEngine, AnySubcommandSessionRecordsTheRepliesSubcommand) {
  // Static, so that the lambda can reach it without a capture.
  static std::uint8_t seen = 0;
  send({}, 0x40, [](netscout::NpaSession &s) { seen = s.subcommand; });
  Reply r = reply_to(packet_id(0), {});
  r.subcommand = 0x42;
  deliver(r);
  EXPECT_EQ(seen, 0x42);
}

// Session flag 0x20 leaves the blocks in order of arrival, here Seq 1 before Seq 0. The callback
// still waits until both packets are there.
TEST_F(NpaEngine, UnassembledSessionKeepsThePacketsAsTheyCame) {
  send({}, 0x20);
  deliver(reply_to(packet_id(0), {2}, 0, 1, 0x50));
  deliver(reply_to(packet_id(0), {1}, 0, 0, 0x70));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].seqs, (std::vector<std::uint16_t>{1, 0}));
}

TEST_F(NpaEngine, MissingPacketLeavesTheReplyIncomplete) {
  send();
  testing::internal::CaptureStdout();
  // Seq 5 takes the place of a second packet: the last one, Seq 1, calls for two, and two are
  // stored. The count alone would look complete, so the Seqs have to be checked too.
  deliver(reply_to(packet_id(0), {5}, 0, 5, 0x70));
  deliver(reply_to(packet_id(0), {1}, 0, 1, 0x50));  // expected 2, but Seq 0 is not there
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Missing packet from response\n");
  EXPECT_TRUE(calls.empty());
  run_for(31);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, netscout::kNpaIncomplete);
}

// Every packet says that more follow, so the reply could never finish by itself. The loop stores
// as many 1400-byte chunks as fit into kNpaMaxReply; the next one goes over it.
TEST_F(NpaEngine, ReplyGrowingPastItsCapEndsAtOnceAsIncomplete) {
  send();
  send({0x00, 0x06, 0x0C});
  const Data chunk(1400, 0x5A);
  std::uint16_t seq = 0;
  for (std::size_t stored = 0; stored + chunk.size() <= netscout::kNpaMaxReply;
       stored += chunk.size()) {
    deliver(reply_to(packet_id(0), chunk, 0, seq++, 0x70));
  }
  EXPECT_TRUE(calls.empty());
  deliver(reply_to(packet_id(0), chunk, 0, seq, 0x70));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].status, netscout::kNpaIncomplete);
  // The session ends with the packet that breaks the cap, at 0 s, not after the 30 s life.
  EXPECT_EQ(calls[0].at, 0);
  EXPECT_EQ(commands().size(), 2u) << "the next command goes at once";
}

// The callback sends while the engine is still inside read_packet(). The new command must go out
// once: neither stuck behind the session just ending nor sent a second time when the queue moves
// on.
TEST_F(NpaEngine, CallbackMaySendTheNextCommandToTheSameDevice) {
  static EngineHarness *self = nullptr;
  self = this;
  send({0x00, 0x06, 0x15}, 1, [](netscout::NpaSession &s) {
    record(s);
    self->send({0x00, 0x06, 0x0C});
  });
  deliver(reply_to(packet_id(0), {1}));
  ASSERT_EQ(commands().size(), 2u);
  EXPECT_EQ(commands()[1].bytes.back(), 0x0C);
  deliver(reply_to(packet_id(1), {2}));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(commands().size(), 2u);
}

TEST_F(NpaEngine, CommandsThatLeaveTheQueueWhenSent) {
  // Reply type 0: no reply is waited for; flag 0x08: the reply is waited for
  // without holding back the next command.
  send({1}, 1, nullptr, 0x03, 0x01, 0);
  send({2}, 0x08);
  send({3});
  ASSERT_EQ(commands().size(), 3u);
  EXPECT_EQ(commands()[0].bytes[10], 0x40) << "reply type 0: flags 0x40";
  deliver(reply_to(packet_id(1), {0x22}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].data, Data{0x22});
  run_for(25);
  // One send each for the first two, and four for the third at 0, 5, 10 and 15 s.
  EXPECT_EQ(commands().size(), 6u) << "only the last command is resent";
}

TEST_F(NpaEngine, DeadlinesAreKeptToTheMicrosecond) {
  send();
  // 4.7 s into the 5 s wait leaves 300000 microseconds, which the select timeout must show
  // exactly.
  clock.advance(4700000);
  const SelectInfo info = select_info();
  // The harness passes block as 1; a pending deadline clears it.
  EXPECT_EQ(info.block, 0);
  EXPECT_EQ(info.timeout.tv_sec, 0);
  EXPECT_EQ(info.timeout.tv_usec, 300000);
  // select() wants the highest descriptor plus one, and the fake socket's is 7.
  EXPECT_EQ(info.nfds, 8);
  EXPECT_TRUE(FD_ISSET(7, &info.readset));
  // The return value is in whole seconds, rounded up, because 0 would say that nothing is pending.
  EXPECT_EQ(engine.timeout_replies(), 1) << "a deadline under a second away is still pending";
  clock.advance(300000);
  // The deadline is met exactly, so this call resends the command and reports the next wait of 5
  // s.
  EXPECT_EQ(engine.timeout_replies(), 5);
  EXPECT_EQ(commands().size(), 2u);
}

// The caller passes block as 0 and the engine sets it to 1, since without a deadline there is no
// timeout to give.
TEST_F(NpaEngine, NothingPendingBlocks) {
  EXPECT_EQ(select_info(0).block, 1);
  EXPECT_EQ(engine.timeout_replies(), 0);
}

// A failed send doesn't end the command; its session waits as if the datagram had been lost, and
// the resend at 5 s falls within the 6 s run.
TEST_F(NpaEngine, ShortSendIsResentLikeALostOne) {
  network.send_result = -1;
  send();
  network.send_result = -2;
  run_for(6);
  EXPECT_EQ(commands().size(), 2u);
}

// Closing drops the waiting command and the queued one alike: the single datagram is the first
// send, and nothing is resent afterwards.
TEST_F(NpaEngine, CloseEndsEverythingWithoutCallbacks) {
  send();
  send();
  engine.close();
  run_for(30);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(commands().size(), 1u);
  EXPECT_FALSE(engine.has_socket());
}

// Datagrams that must be dropped, from the device itself, while its command
// waits; none is acknowledged, and the real reply still completes.
TEST_F(NpaEngine, MalformedDatagramsAreDropped) {
  send();
  const std::uint32_t id = packet_id(0);
  const Data good = datagram(reply_to(id, {1, 2, 3}, 9));
  // Copies the good datagram with one byte changed. Bytes 0 and 1 hold the header length, and
  // bytes 12 and 13 the NPA length.
  auto with = [&good](std::size_t at, std::uint8_t value) {
    Data d = good;
    d[at] = value;
    return d;
  };
  // A five-byte header without a packet id, then an NPA part that ends after the command. The
  // first packet needs a subcommand, whereas in a continuation that place already holds data.
  const Data seq0_without_subcommand = {0, 5, 0, 9, 0, 0, 0x29, 0xA5, 0x00, 0x02, 0x50, 0xE0};
  const struct {
    const char *name;
    Data bytes;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0}},
      {"header only", Data(good.begin(), good.begin() + 11)},
      {"NPA part of 4 bytes", Data(good.begin(), good.begin() + 15)},
      {"NPA length one more", with(13, good[13] + 1)},
      {"NPA length one less", with(13, good[13] - 1)},
      {"one byte too many",
       [&] {
         Data d = good;
         d.push_back(0);
         return d;
       }()},
      {"header length 3", with(1, 3)},
      {"header length 0", with(1, 0)},
      {"header length 7", with(1, 7)},
      {"header length 10241", with(0, 0x28)},
      {"header length 65535", with(0, 0xFF)},
      {"first packet of 5 NPA bytes", seq0_without_subcommand},
      {"over 1500 bytes",
       [&] {
         // Consistent in itself: only its size gives it away.
         Data d(1600, 0);
         d[1] = 5;
         d[3] = 1;
         // The NPA length 0x0636 is 1590: the 1600 bytes less 7 of header, the 0xA5 and the two
         // length bytes.
         const Data npa_header = {0xA5, 0x06, 0x36, 0x50, 0xE0, 0xD7};
         std::copy(npa_header.begin(), npa_header.end(), d.begin() + 7);
         return d;
       }()},
  };
  // All cases hit the same waiting command, so each one also shows that the drop before it left
  // the session untouched.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    deliver_raw(c.bytes);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(acks().empty());
  }
  deliver_raw(good);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].data, (Data{1, 2, 3}));
}

TEST_F(NpaEngine, LongerHeaderCarriesThePacketIdAndIsSkipped) {
  send();
  Data d = datagram(reply_to(packet_id(0), {7}));
  // The usual length of 9 covers ident, Seq, port byte and packet id. With 12, the NPA part has to
  // be found through the length and not at its usual place, byte 11.
  d[1] = 12;  // three more header bytes after the packet id
  d.insert(d.begin() + 11, {0xEE, 0xEE, 0xEE});
  deliver_raw(d);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].data, Data{7});
}

class NpaEngineWithoutSocket : public EngineHarness {
 protected:
  // Runs after the harness has attached its fake socket, and takes it away again.
  NpaEngineWithoutSocket() { engine.close(); }
};

// The second command does not queue behind the first, because each session has already ended, with
// its callback and hook, when send() returns.
TEST_F(NpaEngineWithoutSocket, CommandEndsAtOnceAndNoDescriptorIsWatched) {
  send();
  send();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].status, netscout::kNpaNoReply);
  EXPECT_EQ(hooks.size(), 2u);
  const SelectInfo info = select_info(0);
  EXPECT_EQ(info.nfds, 0);
  EXPECT_EQ(info.block, 1);
  // With no socket there is nothing to receive from, and the call just returns.
  engine.read_packet();
}

}  // namespace
